#pragma once
// The page a plugin's readme becomes, bounded where the viewer lays it out, and cut into the parts
// it is handed in. What the converter made (or the plain page) passed the converter's bounds, but
// the viewer has its own costs: it numbers a list anew at each item added to it (time growing with
// the square of its items), lays a table out whole at each change in it and at each change of its
// width, lays out a paragraph or a line whole at once, and keeps every block. So the page holds a
// bounded number of blocks and characters, each list a bounded number of items, each table of
// cells and characters, each paragraph or line of characters, each list or table (what cannot be
// handed over in pieces) of blocks and characters with all it holds, and each element at the top
// of the page of HTML. These are the bounds of the readme the page shows, sized so that one within
// them is shown whole; what lies past them is left out and said on the page where it was. A
// paragraph or line longer than the longest goes on in the next one, and nothing of it is lost.
//
// Works on the HTML's text alone, in one pass, with a stack of the elements open: no tree, no
// recursion, whatever the text (tags left open, closed twice or never opened).
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include "PluginReadme.h"

namespace PluginReadmePage {

// What the page holds is sized to what laying it out costs the viewer in the build users run,
// so that a readme within these bounds is shown whole and none past them holds the interface: the
// viewer lays the whole page out anew at each change of its width, in steps of growing size, one
// a turn, and a step may take in all of the page's dense part. Blocks of the page: paragraphs,
// headings, list items, table cells, lines of code; laid out anew at about 3.3 us a short block,
// 8,000 take about 26 ms (30,000 took each step of a drag of the viewer's edge 47 ms).
constexpr qsizetype kMostBlocks = 8'000;
// A cell of a table costs the layout about as much as this many blocks (15 us laid out anew, 40
// with a few words), and counts so many.
constexpr qsizetype kCellBlocks = 10;
// Characters of text of the page, with what the page adds to it (notes, footnotes' numbers): as
// many as the longest readme shown has. The viewer's steps take at most 200 K characters of them,
// about 40 ms of dense text.
constexpr qsizetype kMostCharacters = PluginReadme::kLongestReadme;
// Items of one list: the viewer numbers a list anew at each item added to it, time growing with
// the square of its items, and a list is handed to it whole: one of 1,000 takes it about 27 ms,
// one of 2,000 90.
constexpr qsizetype kMostListItems = 1'000;
// Cells of one table, its heading's among them, and characters of their text: the viewer lays a
// table out whole as it is handed over and at each change of its width, 256 cells of a word in
// about 18 ms, 512 in 35 (a table of 4,096 cells took 250 ms), 200 of 40 characters in 15.
constexpr qsizetype kMostTableCells = 256;
constexpr qsizetype kMostTableCharacters = 8 * 1024;
// A table, and a list from its first item to its last with all between them, are handed to the
// viewer together, for a piece of either would begin a list or table of its own; what is handed
// together holds at most this much: 2,000 short blocks take the viewer about 25 ms.
constexpr qsizetype kMostJoinedBlocks = 2'000;
constexpr qsizetype kMostJoinedCharacters = 128 * 1024;
// The HTML of one element at the top of the page (a list, a quote, a table) with all in it: a
// part holds whole elements, each built as one step.
constexpr qsizetype kLongestElementHtml = 1024 * 1024;
// Characters of one paragraph or line of code; one longer goes on in a new paragraph, or on the
// next line, at a blank where there is one.
constexpr qsizetype kLongestBlock = 8 * 1024;
// A tag longer than this (a link's address of kilobytes) is written without its attributes.
constexpr qsizetype kLongestTag = 4096;
// How deep elements may nest; what opens deeper is left out, its text kept. The converter's
// page nests its quotes and lists about PluginReadme::kDeepestNesting deep.
constexpr int kDeepestElements = 64;
// A part ends after the element that makes it hold at least this many blocks (a cell counting
// kCellBlocks) or this much HTML (beside the characters of text it is asked for).
constexpr qsizetype kMostPartBlocks = 2'000;
constexpr qsizetype kLongestPartHtml = 256 * 1024;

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
