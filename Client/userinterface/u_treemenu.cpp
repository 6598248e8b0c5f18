/*
 * Keeps a cursor on a tree of branches and turns the visible ones into text, connector lines,
 * expander icons and click targets. Each change to the cursor or to expansion clears laidOut. The
 * next Update then runs Layout once, and Render only draws what Layout built. Key and mouse
 * handlers report to the parent through Notify, as the menu's id plus a notify code.
 */
#include "Client/userinterface/u_treemenu.h"

#include <vector>
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_textobject.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_menudraw.h"
#include "Client/userinterface/u_menukeys.h"

namespace USERINTERFACE {

namespace {

const DWORD kLineColour = 0xFFFFFFFF;
const DWORD kBarColour = 0xFF707070;

// An expanded branch keeps its icon even after losing its children, so the layout still offers a
// way to collapse it.
bool ShowsIcon(const cTreeBranch* b)
{
    return b->expanded || b->HasChildren();
}

// The next visible branch after `b` that is not inside b's subtree: b's
// next sibling, else the next sibling of the nearest ancestor that has
// one; null past the end.
cTreeBranch* NextOutside(cTreeBranch* b)
{
    while (b && b->parent) {
        std::list<cTreeBranch*>& siblings = b->parent->children;
        for (auto it = siblings.begin(); it != siblings.end(); ++it) {
            if (*it == b) {
                ++it;
                if (it != siblings.end())
                    return *it;
                break;
            }
        }
        b = b->parent;
        // Having moved up, a branch without a parent is the root. Example: from the last child of
        // the last top-level branch B, no sibling follows either one, so b becomes B, then the
        // root, and null comes back.
        if (!b->parent)
            return nullptr;   // reached the root
    }
    return nullptr;
}

// The last visible branch of b's subtree.
cTreeBranch* LastVisible(cTreeBranch* b)
{
    while (b && b->expanded && b->HasChildren())
        b = b->children.back();
    return b;
}

} // namespace

// Both corners start at the anchor until Layout sets bottomRight, and laidOut 0 makes the first
// Update lay the tree out.
cTreeMenu::cTreeMenu(cBaseAction* p, DWORD i, float x, float y)
    : cGuiElement(p, i, MATH::cVector2(x, y), MATH::cVector2(x, y)),
      lineVertexCount(0),
      iconVertexCount(0),
      text(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC)),
      current(nullptr),
      root(new cTreeBranch()),
      laidOut(0)
{
}

cTreeMenu::~cTreeMenu()
{
    delete root;
}

void cTreeMenu::Notify(DWORD code)
{
    if (parent)
        parent->Execute(id + code);
}

void cTreeMenu::SelectFirst()
{
    laidOut = 0;
    if (root->HasChildren())
        current = root->children.front();
}

void cTreeMenu::ClearSelection()
{
    laidOut = 0;
    current = nullptr;
}

void cTreeMenu::SelectNext()
{
    if (!current) {
        // A tree without branches has nowhere to go.
        current = root->HasChildren() ? root->children.front() : nullptr;
        laidOut = 0;
        return;
    }
    if (current->expanded && current->HasChildren()) {
        current = current->children.front();
    } else {
        // This case covers a collapsed branch or a leaf. Example: with A expanded over A1 and A2
        // and then B, Down from A2 finds no later sibling and climbs to B.
        cTreeBranch* next = NextOutside(current);
        if (!next) {
            current = nullptr;
            // Down past the last row drops the cursor so the owner can move focus elsewhere.
            Notify(MENUNOTIFY_LEAVEDOWN);
            return;
        }
        current = next;
    }
    laidOut = 0;
}

void cTreeMenu::SelectPrevious()
{
    if (!current) {
        current = root->HasChildren() ? LastVisible(root->children.back()) : nullptr;
        laidOut = 0;
        return;
    }
    cTreeBranch* up = current->parent;
    if (!up)
        return;
    // A first child's previous row is its parent; only the first top-level branch leaves the tree
    // upward.
    if (up->children.front() == current) {
        if (up == root) {
            current = nullptr;
            Notify(MENUNOTIFY_LEAVEUP);
            return;
        }
        current = up;
    } else {
        cTreeBranch* previous = nullptr;
        for (cTreeBranch* sibling : up->children) {
            if (sibling == current)
                break;
            previous = sibling;
        }
        // Example: with A expanded over A1 and A2 and then B, Up from B goes to A's last visible
        // descendant, A2.
        current = LastVisible(previous);
    }
    laidOut = 0;
}

bool cTreeMenu::OnKey(DWORD action, DWORD state)
{
    if (state != MENUKEY_PRESSED)
        return false;
    switch (action) {
    case MENUKEY_ENTER:
        Notify(MENUNOTIFY_ACTIVATE);
        break;
    case MENUKEY_DOWN:
        SelectNext();
        break;
    case MENUKEY_UP:
        SelectPrevious();
        break;
    case MENUKEY_LEFT:
        // Left clears expanded even on a leaf, while Right sets it only on a branch with children,
        // so the keyboard never gives a leaf an icon.
        if (current)
            current->expanded = 0;
        laidOut = 0;
        break;
    case MENUKEY_RIGHT:
        if (current && current->HasChildren())
            current->expanded = 1;
        laidOut = 0;
        break;
    }
    return false;
}

void cTreeMenu::Update(float)
{
    if (laidOut)
        return;
    Layout();
    laidOut = 1;
}

void cTreeMenu::Layout()
{
    icons.reset();
    lines.reset();
    text->Clear();
    targets.clear();

    // Visible branches with their depth, in display order.
    std::vector<std::pair<cTreeBranch*, int>> visible;
    std::vector<cTreeLocaion> stack;
    // This is a depth-first walk with an explicit stack, where each level holds a branch and the
    // iterator to its next child. A row's depth is the stack height less one, so top-level
    // branches get 0.
    stack.push_back({root, root->children.begin()});
    while (!stack.empty()) {
        cTreeLocaion& level = stack.back();
        if (level.position == level.branch->children.end()) {
            stack.pop_back();
            continue;
        }
        // The iterator advances through `level` before any push_back, since the push can
        // reallocate the vector and leave `level` dangling.
        cTreeBranch* b = *level.position++;
        visible.push_back({b, int(stack.size()) - 1});
        if (b->expanded)
            stack.push_back({b, b->children.begin()});
    }

    lineVertexCount = 0;
    iconVertexCount = 0;
    for (const auto& entry : visible) {
        // Each row needs two line segments (4 vertices) and each icon quad two triangles (6
        // vertices). Example: three rows, two with icons, give 12 and 12; with a cursor the line
        // object holds 18, the last 6 for the bar.
        lineVertexCount += 4;
        if (ShowsIcon(entry.first))
            iconVertexCount += 6;
    }
    lines = MakeMenuObject(false, GRAPHICS::VERTEX_D, lineVertexCount + (current ? 6 : 0));
    if (lines)
        lines->alpha_ = 0;
    if (iconVertexCount) {
        icons = MakeMenuObject(false, GRAPHICS::VERTEX_T, iconVertexCount);
        if (icons) {
            icons->texturekind_ = kIconTextureKind;
            icons->textureindex_ = kIconTextureIndex;
        }
    }

    float x1 = topLeft.x;
    float y = topLeft.y;
    // For each open depth, tops holds the y that the next vertical connector at that depth runs up
    // to; depth 0 starts at the menu's top.
    std::vector<float> tops(1, topLeft.y);
    DWORD n = 0;
    DWORD lineVertex = 0;
    DWORD iconVertex = 0;
    int depth = 0;
    for (const auto& entry : visible) {
        cTreeBranch* b = entry.first;
        // Leaving levels: one connector top per level left.
        while (depth > entry.second) {
            tops.pop_back();
            --depth;
        }
        float x = x1 + kIndent * float(depth);
        text->SetText(n++, x + 0.03f, y + 0.008f, 0.5f, b->name, 0xFFFFFFFF);
        y += kRowStep;
        if (lines) {
            SetMenuLine(*lines, lineVertex, x + 0.012f, y, x + 0.025f, y, kLineColour, 0.5f);
            // The vertical runs up to tops.back(). That is the parent's row for a first child and
            // a collapsed previous sibling's row otherwise; after an expanded sibling, it is where
            // that sibling's own connector ended.
            SetMenuLine(*lines, lineVertex + 2, x + 0.012f, y, x + 0.012f, tops.back(), kLineColour, 0.5f);
        }
        lineVertex += 4;
        cTreeBranchMouseTarget label;
        label.topLeft = MATH::cVector2(x + 0.025f, y - 0.01f);
        label.bottomRight = MATH::cVector2(x + 0.125f, y + 0.007f);
        label.branch = b;
        targets.push_back(label);
        if (b == current && lines)
            lines->SetColoredQuad(lineVertexCount, x, y - 0.008f, x + 0.375f, y + 0.007f, kBarColour, 0.6f);
        // Label and icon are separate targets, and the label is pushed first, so a click exactly
        // on their shared edge picks the label.
        if (ShowsIcon(b)) {
            cTreeBranchMouseTarget icon;
            icon.topLeft = MATH::cVector2(x, y - 0.01f);
            icon.bottomRight = MATH::cVector2(x + 0.025f, y + 0.007f);
            icon.branch = b;
            icon.toggle = 1;
            targets.push_back(icon);
            float v0 = b->expanded ? 0.5f : 0.0f;
            float v1 = b->expanded ? 1.0f : 0.5f;
            // Texture v: the pair's first value at the lower edge.
            if (icons)
                icons->SetTexturedQuadUV(iconVertex, x, y - 0.012f, x + 0.025f, y + 0.012f, 0.0f, v1, 1.0f, v0, 0.4f);
            iconVertex += 6;
        }
        // An expanded branch opens a level whose first connector reaches its row; a collapsed one
        // becomes the upper end for its next sibling.
        if (b->expanded) {
            tops.push_back(y);
            ++depth;
        } else {
            tops.back() = y;
        }
    }
    bottomRight = MATH::cVector2(x1 + 0.25f, y);
    if (lines)
        lines->changed_ = 1;
    if (icons)
        icons->changed_ = 1;
}

void cTreeMenu::Render()
{
    // The bar is drawn first so lines, icons and text lie over it; its 6 vertices form 2
    // triangles.
    if (current)
        DrawMenuObject(lines.get(), true, lineVertexCount, 2);
    DrawMenuObject(lines.get(), false, 0, lineVertexCount / 2);
    if (iconVertexCount)
        DrawMenuObject(icons.get(), true, 0, iconVertexCount / 3);
    text->Render();
}

bool cTreeMenu::OnMouseDown(BYTE, MATH::cVector2 position)
{
    laidOut = 0;
    for (const cTreeBranchMouseTarget& target : targets) {
        if (!target.Contains(position) || !target.branch)
            continue;
        if (target.toggle)
            target.branch->expanded = target.branch->expanded ? 0 : 1;
        current = target.branch;
        Notify(MENUNOTIFY_CLICKED);
        return true;
    }
    return false;
}

bool cTreeMenu::OnMouseDoubleClick(BYTE button, MATH::cVector2 position)
{
    // A double click acts as a press first, so on an icon it also toggles expansion; a miss sends
    // no activation.
    if (!OnMouseDown(button, position))
        return false;
    Notify(MENUNOTIFY_ACTIVATE);
    return true;
}

} // namespace USERINTERFACE
