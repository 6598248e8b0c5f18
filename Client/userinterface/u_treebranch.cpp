/*
 * Creates and frees tree branches. A branch given a parent joins that parent's children, and
 * deleting a branch deletes its whole subtree.
 */
#include "Client/userinterface/u_treebranch.h"

namespace USERINTERFACE {

cTreeBranch::cTreeBranch() : expanded(0), name("Unnamed"), parent(nullptr)
{
}

cTreeBranch::cTreeBranch(const std::string& n, cTreeBranch* p) : expanded(0), name(n), parent(p)
{
    if (parent)
        parent->children.push_back(this);
}

cTreeBranch::~cTreeBranch()
{
    for (cTreeBranch* child : children)
        delete child;
}

} // namespace USERINTERFACE
