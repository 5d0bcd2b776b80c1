#pragma once
// The page a plugin's readme becomes, bounded where the viewer lays it out, and cut into the parts
// it is handed in. What the converter made (or the plain page) passed the converter's bounds, but
// the viewer has its own costs: it numbers a list anew at each item added to it (time growing with
// the square of its items), lays a table out whole at each change in it and at each change of its
// width, lays out a paragraph or a line whole at once, and keeps every block. So the page holds a
// bounded number of blocks and characters, each list a bounded number of items, each table of
// cells and characters, each paragraph or line of characters, and each list, quote or table (what
// cannot be handed over in pieces) of blocks and characters with all it holds; what is left out is
// said on the page where it was. A paragraph or line longer than the longest goes on in the next one, and
// nothing of it is lost.
//
// Works on the HTML's text alone, in one pass, with a stack of the elements open: no tree, no
// recursion, whatever the text (tags left open, closed twice or never opened).
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "PluginReadme.h"

namespace PluginReadmePage {

// What the page holds is sized to what laying it out costs the viewer, which lays the whole page
// out anew at each change of its width, in steps of growing size, one a turn: a page of 6,000
// blocks in steps of up to 4,000, one of 1,000 in one. Blocks of the page: paragraphs, headings,
// list items, table cells, lines of code; at about 25 us a block under the sanitizers (the
// slowest build), 1,000 take about 25 ms (6,000 stalled each step of a drag of the viewer's edge
// for 50 to 90 ms).
constexpr qsizetype kMostBlocks = 1'000;
// A cell of a table costs the layout about as much as this many blocks (0.15 ms laid out anew),
// and counts so many.
constexpr qsizetype kCellBlocks = 8;
// Characters of text of the page, with what the page adds to it (notes, footnotes' numbers):
// 64 K take about 30 ms to lay out, the largest step about 15 ms (of 128 K it took 50). A longer
// readme shows its beginning.
constexpr qsizetype kMostCharacters = 64 * 1024;
// Items of one list: one of 250 takes the viewer about 20 ms to number, lay out and draw as it is
// handed over, one of 500 40 ms, one of 4,000 half a second.
constexpr qsizetype kMostListItems = 250;
// Cells of one table, its heading's among them, and characters of their text: the viewer lays a
// table out whole as it is handed over, 0.4 ms a short cell and 4 ms a kilobyte of its text. 64
// cells of 32 characters take about 30 ms; 256 cells took 140 ms, of long text 300.
constexpr qsizetype kMostTableCells = 64;
constexpr qsizetype kMostTableCharacters = 2048;
// A table, and a list from its first item to its last with all between them, are handed to the
// viewer together, for a piece of either would begin a list or table of its own; what is handed
// together holds at most this much.
constexpr qsizetype kMostJoinedBlocks = 500;
constexpr qsizetype kMostJoinedCharacters = 64 * 1024;
// What one element at the top of the page (a list, a quote, a table) holds with all in it: a part
// holds whole elements, each built as one step.
constexpr qsizetype kMostElementBlocks = 800;
constexpr qsizetype kLongestElementHtml = 512 * 1024;
// Characters of one paragraph or line of code; one longer goes on in a new paragraph, or on the
// next line, at a blank where there is one.
constexpr qsizetype kLongestBlock = 8 * 1024;
// A tag longer than this (a link's address of kilobytes) is written without its attributes.
constexpr qsizetype kLongestTag = 4096;
// How deep elements may nest; what opens deeper is left out, its text kept. The converter's
// page nests its quotes and lists about PluginReadme::kDeepestNesting deep.
constexpr int kDeepestElements = 64;
// A part ends after the element that makes it hold at least this many blocks or this much HTML
// (beside the characters of text it is asked for).
constexpr qsizetype kMostPartBlocks = 1000;
constexpr qsizetype kLongestPartHtml = 128 * 1024;

// The body of a readme's page (the converter's, or the plain page's) as the viewer takes it: within
// the bounds above, with a note where something was left out, in parts of whole elements of at
// least `partLength` characters of text (or kMostPartBlocks blocks, or kLongestPartHtml of HTML),
// but the last; a code block at the top of the page goes on from one part into the next between
// its lines. Never empty: the body of an empty page is one empty part.
QStringList Parts(const QString& body, qsizetype partLength);

// The notes said where something is left out.
QString ListCut(qsizetype items);
QString TableCut(qsizetype rows);
// Of a list ("ul", "ol"), quote ("blockquote"), table or other element at the top of the page.
QString RestCut(const QString& element);
inline const QString kPageCut =
    QStringLiteral("The rest of this readme is left out: it is longer than the page shows.");

}  // namespace PluginReadmePage
