#pragma once
// A tree of named branches indented by depth, with connector lines, an
// expander icon on branches that have children and a grey bar behind the
// current branch. Down / Up walk the visible branches, Left collapses and
// Right expands the current one, Enter sends the parent id. Down past the
// last visible branch and Up past the first clear the cursor and send
// id + 1 / id + 2; a click sends id + 3, a double click also id.
//
// Owners build branches under `root`, call SelectFirst, and read
// GetCurrentBranch. The tree is laid out on the update after each change.
#include <list>
#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_guielement.h"
#include "Client/userinterface/u_treebranch.h"
#include "Client/userinterface/u_treebranchmousetarget.h"

namespace GRAPHICS {
class cStandardVBObject;
class cTextObject;
} // namespace GRAPHICS

namespace USERINTERFACE {

class cTreeMenu : public cGuiElement
{
public:
    // One level of the layout's depth-first walk.
    struct cTreeLocaion
    {
        cTreeBranch* branch;
        std::list<cTreeBranch*>::iterator position;
    };

    static constexpr float kIndent = 0.012f;
    static constexpr float kRowStep = 0.017f;
    // Effect texture with the collapsed (upper half) and expanded icons.
    static const short kIconTextureKind = 2;
    static const short kIconTextureIndex = 8;

    cTreeMenu(cBaseAction* parent, DWORD id, float x, float y);
    ~cTreeMenu() override;

    void SelectFirst();
    void ClearSelection();
    cTreeBranch* GetCurrentBranch() const { return current; }
    void SelectNext();
    void SelectPrevious();

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    bool OnMouseDown(BYTE button, MATH::cVector2 position) override;
    bool OnMouseDoubleClick(BYTE button, MATH::cVector2 position) override;

    // Builds targets, text and vertex objects from the visible branches.
    void Layout();

    DWORD lineVertexCount;
    DWORD iconVertexCount;
    std::list<cTreeBranchMouseTarget> targets;
    boost::shared_ptr<GRAPHICS::cStandardVBObject> icons;
    boost::shared_ptr<GRAPHICS::cStandardVBObject> lines;
    boost::scoped_ptr<GRAPHICS::cTextObject> text;
    cTreeBranch* current;
    cTreeBranch* root;   // owned; never shown
    BYTE laidOut;

private:
    void Notify(DWORD code);
};

} // namespace USERINTERFACE
