#pragma once
// The scrolling table of the trading screens: fixed-width columns, header
// lines, and data lines of which `capacity - headers` are shown at a time,
// with the pseudo-lines "Scroll Up" and "Scroll Down" that page it. An
// entry may span `linesPerEntry` lines; data line r belongs to entry
// r / linesPerEntry.
//
// Set-up: append the column widths, set linesPerEntry, add the headers,
// then the rows. To refill: ClearRows, ResetScroll, add rows, clear
// gridBuilt. Enter on an entry sends the parent id; the owner then asks
// GetSelectedId. id + 1 / id + 2: the focus leaves down / up; id + 3:
// clicked.
#include <string>
#include <vector>
#include <boost/scoped_ptr.hpp>
#include <boost/shared_ptr.hpp>
#include "Client/userinterface/u_guielement.h"
#include "Client/userinterface/u_tablemenuitem.h"

namespace GRAPHICS {
class cStandardVBObject;
class cTextObject;
} // namespace GRAPHICS

namespace USERINTERFACE {

class cTableMenu : public cGuiElement
{
public:
    static constexpr float kLineHeight = 0.022f;
    // Header lines start this far below the top (under "Scroll Up").
    static constexpr float kHeaderTop = 0.024f;
    static constexpr float kScrollTextX = 0.375f;
    static constexpr float kCellInset = 0.004f;

    cTableMenu(cBaseAction* parent, DWORD id, DWORD capacity, float x, float y);
    ~cTableMenu() override;

    void AddHeader(const std::vector<std::string>& cells);
    void AddRow(const cTableMenuItem& line);
    void ClearRows();
    void ResetScroll();
    bool IsEmpty() const { return rows.empty(); }
    // 0 when the cursor is past the data lines.
    DWORD GetSelectedId() const;
    void EnterFromAbove();
    void EnterFromBelow();

    bool OnKey(DWORD action, DWORD state) override;
    void Render() override;
    void Update(float dt) override;
    bool OnMouseDown(BYTE button, MATH::cVector2 position) override;
    bool OnMouseDoubleClick(BYTE button, MATH::cVector2 position) override;

    // Entries visible at once (E).
    DWORD VisibleEntries() const { return linesPerEntry ? visibleLines / linesPerEntry : 0; }
    // Lines left below the visible part: "Scroll Down" is offered.
    bool MoreBelow() const { return rows.size() + headers.size() > size_t(firstLine) + capacity; }
    float TotalWidth() const;
    // Data lines Render draws from firstLine on: the visible lines that
    // exist. Paging by two-line entries over an odd number of visible lines
    // can leave the last visible line past the data, where only text of
    // earlier, cleared rows would be.
    DWORD DrawnLines() const;

    boost::shared_ptr<GRAPHICS::cStandardVBObject> grid;
    boost::shared_ptr<GRAPHICS::cStandardVBObject> bar;
    boost::scoped_ptr<GRAPHICS::cTextObject> headerText;
    boost::scoped_ptr<GRAPHICS::cTextObject> cellText;
    std::vector<std::vector<std::string>> headers;
    std::vector<cTableMenuItem> rows;
    DWORD cursor;
    DWORD visibleLines;
    DWORD capacity;
    DWORD firstLine;
    BYTE hasFocus;
    BYTE showBar;
    BYTE gridBuilt;
    BYTE onScrollUp;
    BYTE onScrollDown;
    DWORD linesPerEntry;
    std::vector<float> columnWidths;

private:
    void Layout();
    void ScrollDown();
    void ScrollUp();
    void BuildGrid();
    void PlaceBar();
    // The Enter steps on the scroll lines; false when the cursor is on
    // neither.
    bool EnterScrollLine();
    // The parent may close the screen: callers touch nothing afterwards.
    void Notify(DWORD code);
};

} // namespace USERINTERFACE
