/*
 * Draws and drives a scrolling table. Header lines and data rows are text elements placed once at
 * fixed positions. Around them sit a grid of lines with a shaded header band and a highlight bar
 * over the cursor's entry. AddHeader and AddRow place text and call Layout, which sizes the
 * visible window. Whatever changes the shape clears gridBuilt so that Update rebuilds the grid;
 * Update also moves the bar every frame. Keys and clicks move the cursor, step onto the Scroll Up
 * and Scroll Down lines, scroll by one entry, and report to the parent through Notify.
 */
#include "Client/userinterface/u_tablemenu.h"

#include <algorithm>
#include "Client/graphics/g_standardvbobject.h"
#include "Client/graphics/g_textobject.h"
#include "Client/graphics/g_vertexformats.h"
#include "Client/userinterface/u_baseaction.h"
#include "Client/userinterface/u_menudraw.h"
#include "Client/userinterface/u_menukeys.h"

namespace USERINTERFACE {

namespace {

const DWORD kLineColour = 0xFFFFFFFF;
const DWORD kBandColour = 0xFF707070;
const DWORD kBarColour = 0xFF0000FF;
// These are element ids in headerText: the two scroll labels come first, then header cell c of
// header line h at kFirstHeaderText + columns * h + c.
const DWORD kScrollUpText = 0;
const DWORD kScrollDownText = 1;
const DWORD kFirstHeaderText = 2;

} // namespace

cTableMenu::cTableMenu(cBaseAction* p, DWORD i, DWORD cap, float x, float y)
    : cGuiElement(p, i, MATH::cVector2(x, y), MATH::cVector2(x, y)),
      headerText(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC)),
      cellText(new GRAPHICS::cTextObject(GRAPHICS::cTextObject::STATIC)),
      cursor(0),
      visibleLines(0),
      capacity(cap),
      firstLine(0),
      hasFocus(1),
      showBar(1),
      gridBuilt(0),
      onScrollUp(0),
      onScrollDown(0),
      linesPerEntry(1)
{
    // The six vertices hold the one quad that PlaceBar writes for the cursor bar.
    bar = MakeMenuObject(true, GRAPHICS::VERTEX_D, 6);
    if (bar)
        bar->alpha_ = 0;
    headerText->SetText(kScrollUpText, x + kScrollTextX, y, 0.5f, "Scroll Up", 0xFFFFFFFF);
    // Scroll Down sits one line below the capacity lines, the same band OnMouseDown tests.
    headerText->SetText(kScrollDownText, x + kScrollTextX, y + kLineHeight * float(capacity + 1), 0.5f, "Scroll Down",
                        0xFFFFFFFF);
}

cTableMenu::~cTableMenu()
{
}

float cTableMenu::TotalWidth() const
{
    float w = 0.0f;
    for (float c : columnWidths)
        w += c;
    return w;
}

DWORD cTableMenu::DrawnLines() const
{
    // Takes the smallest of the window, capacity and the rows left after firstLine; e.g. 12 rows,
    // firstLine 8 and 9 visible lines give 4.
    DWORD shown = std::min(visibleLines, capacity);
    DWORD left = rows.size() > firstLine ? DWORD(rows.size()) - firstLine : 0;
    return std::min(shown, left);
}

void cTableMenu::AddHeader(const std::vector<std::string>& cells)
{
    DWORD columns = DWORD(columnWidths.size());
    DWORD h = DWORD(headers.size());
    float x = topLeft.x + kCellInset;
    // A line with more cells than columns would write into the next line's
    // elements; the extra cells are not shown.
    for (DWORD c = 0; c < cells.size() && c < columns; ++c) {
        headerText->SetText(kFirstHeaderText + columns * h + c, x, topLeft.y + kHeaderTop + kLineHeight * float(h), 0.5f,
                            cells[c], 0xFFFFFFFF);
        x += columnWidths[c];
    }
    headers.push_back(cells);
    Layout();
}

void cTableMenu::AddRow(const cTableMenuItem& line)
{
    DWORD columns = DWORD(columnWidths.size());
    DWORD r = DWORD(rows.size());
    float x = topLeft.x + kCellInset;
    // Rows are placed at fixed positions below the header band; Render shifts them up by firstLine
    // lines rather than moving the text.
    float y = topLeft.y + kHeaderTop + kLineHeight * float(linesPerEntry + r);
    // Numbered by the column count, so every line keeps its own elements
    // whatever it carries.
    for (DWORD c = 0; c < line.cells.size() && c < columns; ++c) {
        cellText->SetText(columns * r + c, x, y, 0.4f, line.cells[c], 0xFFFFFFFF);
        x += columnWidths[c];
    }
    rows.push_back(line);
    Layout();
}

void cTableMenu::ClearRows()
{
    rows.clear();
    Layout();
}

void cTableMenu::ResetScroll()
{
    cursor = 0;
    firstLine = 0;
    onScrollUp = 0;
    onScrollDown = 0;
}

DWORD cTableMenu::GetSelectedId() const
{
    // firstLine counts lines and cursor counts entries, hence cursor * linesPerEntry + firstLine;
    // a line past the end gives 0.
    size_t line = size_t(cursor) * linesPerEntry + firstLine;
    return line < rows.size() ? rows[line].id : 0;
}

void cTableMenu::EnterFromAbove()
{
    hasFocus = 1;
    gridBuilt = 0;
    cursor = 0;
    // Coming in from above a scrolled table lands on the Scroll Up line, not the first entry.
    if (firstLine == 0)
        showBar = 1;
    else
        onScrollUp = 1;
}

void cTableMenu::EnterFromBelow()
{
    hasFocus = 1;
    gridBuilt = 0;
    DWORD e = VisibleEntries();
    cursor = e ? e - 1 : 0;
    if (!MoreBelow())
        showBar = 1;
    else
        onScrollDown = 1;
}

void cTableMenu::Layout()
{
    DWORD h = DWORD(headers.size());
    DWORD r = DWORD(rows.size());
    // Headers take their share of capacity first. E.g. capacity 10 with 1 header and 15 rows
    // leaves 9 visible lines, while 6 rows show all 6.
    if (r + h > capacity)
        visibleLines = capacity > h ? capacity - h : 0;
    else
        visibleLines = r;
    bottomRight.x = topLeft.x + TotalWidth();
    // The height is the two scroll lines plus the headers plus the visible lines.
    bottomRight.y = topLeft.y + 2.0f * kLineHeight + kLineHeight * float(h) +
                    kLineHeight * float(std::min(visibleLines, capacity));
}

void cTableMenu::ScrollDown()
{
    // Moves by one entry, and only while rows remain past the window.
    if (rows.size() > size_t(firstLine) + visibleLines)
        firstLine += linesPerEntry;
}

void cTableMenu::ScrollUp()
{
    if (firstLine > 0)
        firstLine = firstLine > linesPerEntry ? firstLine - linesPerEntry : 0;
}

void cTableMenu::Notify(DWORD code)
{
    if (parent)
        parent->Execute(id + code);
}

bool cTableMenu::EnterScrollLine()
{
    DWORD e = VisibleEntries();
    // Enter on a scroll line scrolls by one entry. At the end, focus returns to the nearest entry
    // with the bar shown. The result is false when no scroll line has focus.
    if (onScrollDown) {
        ScrollDown();
        if (!MoreBelow()) {
            onScrollDown = 0;
            showBar = 1;
            cursor = e ? e - 1 : 0;
        }
        return true;
    }
    if (onScrollUp) {
        ScrollUp();
        if (firstLine == 0) {
            onScrollUp = 0;
            showBar = 1;
            cursor = 0;
        }
        return true;
    }
    return false;
}

bool cTableMenu::OnKey(DWORD action, DWORD state)
{
    // Only presses count, and every path returns false.
    if (state != MENUKEY_PRESSED)
        return false;
    DWORD e = VisibleEntries();
    switch (action) {
    case MENUKEY_ENTER:
        if (!EnterScrollLine() && !rows.empty())
            Notify(MENUNOTIFY_ACTIVATE);
        break;
    case MENUKEY_DOWN:
        gridBuilt = 0;
        // Down from Scroll Down leaves the table, and from Scroll Up it lands on the first entry.
        // Past the last entry it focuses Scroll Down while more rows follow, and leaves otherwise.
        if (onScrollDown) {
            cursor = 0;
            onScrollDown = 0;
            showBar = 0;
            Notify(MENUNOTIFY_LEAVEDOWN);
        } else if (onScrollUp) {
            cursor = 0;
            showBar = 1;
            onScrollUp = 0;
        } else if (e > 0 && cursor < e - 1) {
            ++cursor;
        } else if (MoreBelow()) {
            onScrollDown = 1;
            showBar = 0;
        } else {
            showBar = 0;
            Notify(MENUNOTIFY_LEAVEDOWN);
        }
        break;
    case MENUKEY_UP:
        gridBuilt = 0;
        // Up mirrors Down: Scroll Up leaves, Scroll Down returns to the last entry, and the top
        // entry moves onto Scroll Up while firstLine is above 0.
        if (onScrollUp) {
            onScrollUp = 0;
            showBar = 0;
            Notify(MENUNOTIFY_LEAVEUP);
        } else if (onScrollDown) {
            showBar = 1;
            onScrollDown = 0;
            cursor = e ? e - 1 : 0;
        } else if (cursor > 0) {
            --cursor;
        } else if (firstLine > 0) {
            onScrollUp = 1;
            showBar = 0;
        } else {
            showBar = 0;
            Notify(MENUNOTIFY_LEAVEUP);
        }
        break;
    }
    return false;
}

void cTableMenu::BuildGrid()
{
    DWORD columns = DWORD(columnWidths.size());
    DWORD e = VisibleEntries();
    float w = TotalWidth();
    float x1 = topLeft.x;
    float top = topLeft.y + kHeaderTop;
    float bottom = top + kLineHeight * float(visibleLines + linesPerEntry);
    grid.reset();
    // The n = C + E + 3 lines take 2n vertices and the band quad takes 6 more; e.g. 9 columns and
    // 5 entries give 17 lines and 40 vertices.
    grid = MakeMenuObject(false, GRAPHICS::VERTEX_D, 2 * (columns + e + 1) + 10);
    if (!grid)
        return;
    grid->alpha_ = 0;
    DWORD v = 0;
    // The left edge comes first, then one vertical line at the right of each column.
    SetMenuLine(*grid, v, x1, top, x1, bottom, kLineColour, 0.5f);
    v += 2;
    float x = x1;
    for (float width : columnWidths) {
        x += width;
        SetMenuLine(*grid, v, x, top, x, bottom, kLineColour, 0.5f);
        v += 2;
    }
    SetMenuLine(*grid, v, x1, top, x1 + w, top, kLineColour, 0.5f);
    v += 2;
    // E + 1 horizontal lines close the band and each entry, spaced linesPerEntry lines apart.
    for (DWORD k = 1; k <= e + 1; ++k) {
        float y = top + kLineHeight * float(linesPerEntry * k);
        SetMenuLine(*grid, v, x1, y, x1 + w, y, kLineColour, 0.5f);
        v += 2;
    }
    // The band sits right after the n = C + E + 3 lines.
    grid->SetColoredQuad(v, x1, top, x1 + w, top + kLineHeight * float(linesPerEntry), kBandColour, 0.6f);
    grid->changed_ = 1;
}

void cTableMenu::PlaceBar()
{
    DWORD e = VisibleEntries();
    // Keeps the cursor inside the visible entries after the rows shrink; the bar then sits at
    // entry cursor + 1, below the band.
    if (e >= 1 && cursor > e - 1)
        cursor = e - 1;
    if (!bar)
        return;
    float top = topLeft.y + kHeaderTop;
    float lpe = kLineHeight * float(linesPerEntry);
    bar->SetColoredQuad(0, topLeft.x, top + lpe * float(cursor + 1), topLeft.x + TotalWidth(),
                        top + lpe * float(cursor + 2), kBarColour, 0.5f);
}

void cTableMenu::Update(float)
{
    if (!gridBuilt) {
        BuildGrid();
        gridBuilt = 1;
    }
    PlaceBar();
}

void cTableMenu::Render()
{
    DWORD columns = DWORD(columnWidths.size());
    DWORD n = columns + VisibleEntries() + 3;
    // The band's two triangles start at vertex 2n, after the n lines drawn next.
    DrawMenuObject(grid.get(), true, 2 * n, 2);
    DrawMenuObject(grid.get(), false, 0, n);
    if (showBar && !rows.empty())
        DrawMenuObject(bar.get(), true, 0, 2);
    MATH::cVector3 none(0.0f, 0.0f, 0.0f);
    // Each scroll label shows only when there is something to scroll to, and it is highlighted
    // while focused.
    if (firstLine > 0) {
        headerText->SetColor(kScrollUpText, onScrollUp ? kMenuTextFocused : kMenuTextNormal);
        headerText->RenderElement(kScrollUpText, none);
    }
    if (MoreBelow()) {
        headerText->SetColor(kScrollDownText, onScrollDown ? kMenuTextFocused : kMenuTextNormal);
        headerText->RenderElement(kScrollDownText, none);
    }
    if (!headers.empty() && columns)
        headerText->RenderElements(kFirstHeaderText, kFirstHeaderText + columns * DWORD(headers.size()), none);
    // Row text keeps its AddRow position and is shifted up by firstLine lines; e.g. with firstLine
    // 3, row 3 draws where row 0 was placed.
    MATH::cVector3 scrolled(0.0f, -kLineHeight * float(firstLine), 0.0f);
    DWORD shown = DrawnLines();
    for (DWORD i = 0; i < shown && columns; ++i) {
        // Row k owns cellText elements columns * k up to, but not including, columns * (k + 1).
        DWORD first = columns * (i + firstLine);
        cellText->RenderElements(first, first + columns, scrolled);
    }
}

bool cTableMenu::OnMouseDown(BYTE, MATH::cVector2 position)
{
    float d = position.y - topLeft.y;
    gridBuilt = 0;
    // The first line band is Scroll Up and the band at capacity + 1 lines is Scroll Down; a click
    // on either only focuses it.
    if (d > 0.0f && d <= kLineHeight && firstLine > 0) {
        onScrollUp = 1;
        return true;
    }
    if (d >= kLineHeight * float(capacity + 1) && d < kLineHeight * float(capacity + 2) && MoreBelow()) {
        onScrollDown = 1;
        return true;
    }
    if (linesPerEntry == 0)
        return false;
    // Converts the click height into an entry index below the band; e.g. with linesPerEntry 1, a
    // click 4.5 lines down gives 2.5, which is entry 2.
    float entry = (d - kLineHeight * float(linesPerEntry + 1)) / (kLineHeight * float(linesPerEntry));
    // Truncated toward zero: anything above -1 is entry 0.
    if (!(entry > -1.0f) || !(entry < float(VisibleEntries())))
        return false;
    cursor = DWORD(int(entry));
    hasFocus = 1;
    showBar = 1;
    Notify(MENUNOTIFY_CLICKED);
    return true;
}

bool cTableMenu::OnMouseDoubleClick(BYTE button, MATH::cVector2 position)
{
    // OnMouseDown first places the cursor or focuses a scroll line; then a focused scroll line
    // scrolls, and otherwise the entry is activated.
    if (!OnMouseDown(button, position))
        return false;
    if (!EnterScrollLine())
        Notify(MENUNOTIFY_ACTIVATE);
    return true;
}

} // namespace USERINTERFACE
