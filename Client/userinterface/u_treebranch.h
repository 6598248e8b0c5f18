#pragma once
// One branch of a tree menu: a name, its child branches (owned) and a list
// of values that belong to the menu's owner (the tree never reads them).
#include <list>
#include <string>
#include "platform/win32/w32_types.h"

namespace USERINTERFACE {

class cTreeBranch
{
public:
    // The root: "Unnamed", no parent.
    cTreeBranch();
    // Appends the new branch to the parent's children (when there is one).
    cTreeBranch(const std::string& name, cTreeBranch* parent);
    ~cTreeBranch();
    cTreeBranch(const cTreeBranch&) = delete;
    cTreeBranch& operator=(const cTreeBranch&) = delete;

    bool HasChildren() const { return !children.empty(); }

    BYTE expanded;
    std::string name;
    cTreeBranch* parent;
    std::list<cTreeBranch*> children;
    std::list<DWORD> items;
};

} // namespace USERINTERFACE
