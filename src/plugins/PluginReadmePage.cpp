#include "PluginReadmePage.h"

#include <QList>
#include <QStringView>
#include <algorithm>
#include <utility>

namespace {

// How the viewer takes an element: text of the block it is in, a block of its own, what holds
// blocks, a block whose lines are blocks, or one without content.
enum class ReadmeElementKind { Inline, Block, Container, Lines, Empty };

ReadmeElementKind ReadmeKindOf(QStringView name) {
  using Kind = ReadmeElementKind;
  static const QStringList kBlocks = {QStringLiteral("p"),  QStringLiteral("h1"), QStringLiteral("h2"),
                                      QStringLiteral("h3"), QStringLiteral("h4"), QStringLiteral("h5"),
                                      QStringLiteral("h6"), QStringLiteral("li"), QStringLiteral("td"),
                                      QStringLiteral("th"), QStringLiteral("dt"), QStringLiteral("dd"),
                                      QStringLiteral("caption")};
  static const QStringList kContainers = {QStringLiteral("blockquote"), QStringLiteral("div"),
                                          QStringLiteral("ul"),         QStringLiteral("ol"),
                                          QStringLiteral("dl"),         QStringLiteral("table"),
                                          QStringLiteral("thead"),      QStringLiteral("tbody"),
                                          QStringLiteral("tfoot"),      QStringLiteral("tr"),
                                          QStringLiteral("center")};
  static const QStringList kEmpty = {QStringLiteral("br"),   QStringLiteral("hr"),     QStringLiteral("img"),
                                     QStringLiteral("input"), QStringLiteral("col"),   QStringLiteral("wbr"),
                                     QStringLiteral("area"),  QStringLiteral("embed"), QStringLiteral("source"),
                                     QStringLiteral("track"), QStringLiteral("meta"),  QStringLiteral("link"),
                                     QStringLiteral("base"),  QStringLiteral("param")};
  if (name == u"pre") return Kind::Lines;
  if (kBlocks.contains(name)) return Kind::Block;
  if (kContainers.contains(name)) return Kind::Container;
  if (kEmpty.contains(name)) return Kind::Empty;
  return Kind::Inline;
}

bool IsReadmeHeading(QStringView name) {
  return name.size() == 2 && name[0] == u'h' && name[1] >= u'1' && name[1] <= u'6';
}

// The tag with a declaration added to its style.
QString ReadmeTagStyled(QString tag, const QString& declaration) {
  static const QString kStyle = QStringLiteral(" style=\"");
  const qsizetype style = tag.indexOf(kStyle);
  if (style >= 0) return tag.insert(style + kStyle.size(), declaration + u';');
  const qsizetype end = tag.endsWith(QStringLiteral("/>")) ? tag.size() - 2 : tag.size() - 1;
  return tag.insert(end, kStyle + declaration + u'"');
}

QString ReadmeNote(const QString& text) {
  return QStringLiteral("<p><i>") + text.toHtmlEscaped() + QStringLiteral("</i></p>");
}

// One element open where the page has got to.
struct ReadmeOpen {
  QString name;
  QString tag;              // as written, to open it again where it goes on
  bool shown = true;        // its opening tag is on the page
  bool made = false;        // a paragraph the bound opened, not the page
  qsizetype items = 0;      // a list's items, a table's or a row's cells
  qsizetype lastRow = 0;    // a table's: the cells of its last row
  qsizetype characters = 0; // a table's: of the text in its cells
  // A list's from its first item on, a table's: where it began, in the element's blocks and
  // characters.
  qsizetype spanBlocks = 0;
  qsizetype spanCharacters = 0;
  qsizetype partAt = -1;    // a code block at the top of the page: where its tag stands in the part
};

class ReadmePageBounder {
 public:
  explicit ReadmePageBounder(qsizetype partLength) : mPartLength(partLength) {}
  QStringList Run(const QString& body);

 private:
  enum class Cut { None, Items, Rows, Rest };

  void Text(QStringView text);
  void OpenTag(const QString& name, const QString& tag, bool closesItself);
  void CloseTag(QStringView name);
  // Closes the element at `index` and all open in it.
  void CloseAt(qsizetype index);
  // A new block of the element shown, counted `weight` blocks of the page: false when a bound ends
  // it (or the page) instead.
  bool CountBlock(bool top, qsizetype weight = 1);
  void SplitBlock();
  // A line of code begins: false when the code goes on in the next part instead (the line break
  // is the end of the part's code then).
  bool NewLine();
  void SplitCode();
  void Skip(qsizetype at, Cut cut);
  // The list or table goes on: what it holds since it began is handed to the viewer together.
  // False when that is more than may be.
  bool Join(const ReadmeOpen& span);
  void EndPage();
  // An element at the top of the page has ended: the part ends before the next, once it holds
  // what it should, unless the next is a table. (Copied onto the end of the page before it, a
  // part that begins with a table leaves an empty block behind the table.)
  void EndPartIfFull();
  void BeginElement(const QString& name);
  void EndPart();
  void Emit(QStringView html) {
    mPart += html;
    mElementHtml += html.size();
  }
  qsizetype Innermost(QStringView name) const;
  bool Skipping() const { return mSkipAt >= 0; }
  // In a code block at the top of the page, which may go on in the next part.
  bool InTopCode() const { return !mOpen.isEmpty() && mOpen.first().partAt >= 0; }
  bool InLines() const { return mLines > 0; }

  const qsizetype mPartLength;
  QStringList mParts;
  QString mPart;
  qsizetype mPartCharacters = 0;
  qsizetype mPartBlocks = 0;
  bool mPartFull = false;
  QList<ReadmeOpen> mOpen;
  int mLines = 0;  // code blocks open
  qsizetype mPageBlocks = 0;
  qsizetype mPageCharacters = 0;
  // Of the element at the top of the page being read: what it holds so far, what of it is handed
  // to the viewer together, and up to where that is known.
  qsizetype mElementBlocks = 0;
  qsizetype mElementCharacters = 0;
  qsizetype mElementHtml = 0;
  qsizetype mJoinedBlocks = 0;
  qsizetype mJoinedCharacters = 0;
  qsizetype mJoinedToBlock = 0;
  qsizetype mJoinedToCharacter = 0;
  qsizetype mBlockCharacters = 0;
  // The element whose rest is left out, how it is cut and what of it was left out.
  qsizetype mSkipAt = -1;
  Cut mCut = Cut::None;
  qsizetype mSkipped = 0;
  bool mEnded = false;
};

qsizetype ReadmePageBounder::Innermost(QStringView name) const {
  for (qsizetype i = mOpen.size() - 1; i >= 0; --i)
    if (mOpen[i].name == name) return i;
  return -1;
}

void ReadmePageBounder::EndPart() {
  mParts.append(std::exchange(mPart, QString()));
  mPartCharacters = 0;
  mPartBlocks = 0;
  mPartFull = false;
}

void ReadmePageBounder::EndPartIfFull() {
  mPartFull = mPartCharacters >= mPartLength || mPartBlocks >= PluginReadmePage::kMostPartBlocks ||
              mPart.size() >= PluginReadmePage::kLongestPartHtml;
}

void ReadmePageBounder::BeginElement(const QString& name) {
  if (mPartFull && name != u"table") EndPart();
}

void ReadmePageBounder::Skip(qsizetype at, Cut cut) {
  mSkipAt = at;
  mCut = cut;
  mSkipped = 0;
}

bool ReadmePageBounder::Join(const ReadmeOpen& span) {
  // Spans nest or follow each other: each adds what it holds beyond what is counted already.
  mJoinedBlocks += mElementBlocks - std::max(mJoinedToBlock, span.spanBlocks);
  mJoinedCharacters += mElementCharacters - std::max(mJoinedToCharacter, span.spanCharacters);
  mJoinedToBlock = mElementBlocks;
  mJoinedToCharacter = mElementCharacters;
  return mJoinedBlocks <= PluginReadmePage::kMostJoinedBlocks &&
         mJoinedCharacters <= PluginReadmePage::kMostJoinedCharacters;
}

void ReadmePageBounder::EndPage() {
  if (mEnded) return;
  if (!mOpen.isEmpty()) CloseAt(0);
  mEnded = true;
  Emit(ReadmeNote(PluginReadmePage::kPageCut));
}

bool ReadmePageBounder::CountBlock(bool top, qsizetype weight) {
  if (mPageBlocks + weight > PluginReadmePage::kMostBlocks) {
    EndPage();
    return false;
  }
  mPageBlocks += weight;
  mPartBlocks += weight;
  mElementBlocks = top ? 1 : mElementBlocks + 1;
  mBlockCharacters = 0;
  return true;
}

void ReadmePageBounder::CloseAt(qsizetype index) {
  while (mOpen.size() > index) {
    const ReadmeOpen open = mOpen.takeLast();
    if (open.shown) Emit(QStringLiteral("</") + open.name + u'>');
    const ReadmeElementKind kind = ReadmeKindOf(open.name);
    if (kind != ReadmeElementKind::Inline) mBlockCharacters = 0;
    if (kind == ReadmeElementKind::Lines && open.shown) --mLines;
    if (open.name == u"tr")
      if (const qsizetype table = Innermost(u"table"); table >= 0) mOpen[table].lastRow = open.items;
    if (mSkipAt != mOpen.size()) continue;
    // The element whose rest is left out has ended: the note follows it.
    mSkipAt = -1;
    const Cut cut = std::exchange(mCut, Cut::None);
    if (cut == Cut::Items) {
      Emit(ReadmeNote(PluginReadmePage::ListCut(mSkipped)));
    } else if (cut == Cut::Rows) {
      Emit(ReadmeNote(PluginReadmePage::TableCut(mSkipped)));
    } else {
      Emit(ReadmeNote(PluginReadmePage::RestCut(open.name)));
    }
  }
  if (mOpen.isEmpty() && !mEnded) EndPartIfFull();
}

void ReadmePageBounder::OpenTag(const QString& name, const QString& written, bool closesItself) {
  using Kind = ReadmeElementKind;
  if (mEnded) return;
  const Kind kind = ReadmeKindOf(name);
  const bool empty = closesItself || kind == Kind::Empty;
  const auto hidden = [&] {
    if (!empty) mOpen.append({name, written, false});
  };
  if (Skipping()) {
    // What is left out is counted: the items of the list, the rows of the table.
    if ((mCut == Cut::Items && name == u"li" && mOpen.size() == mSkipAt + 1) ||
        (mCut == Cut::Rows && name == u"tr" && Innermost(u"table") == mSkipAt))
      ++mSkipped;
    return hidden();
  }
  if (!empty && mOpen.size() >= PluginReadmePage::kDeepestElements) return;
  // A paragraph the bound opened ends where a block of the page's own begins.
  if (kind != Kind::Inline && !mOpen.isEmpty() && mOpen.last().made) CloseAt(mOpen.size() - 1);
  if (name == u"li") {
    const qsizetype list = std::max(Innermost(u"ul"), Innermost(u"ol"));
    if (list >= 0 && mOpen[list].items >= PluginReadmePage::kMostListItems) {
      CloseAt(list + 1);
      Skip(list, Cut::Items);
      mSkipped = 1;
      return hidden();
    }
    if (list >= 0) {
      ReadmeOpen& items = mOpen[list];
      if (items.items > 0 && !Join(items)) {
        Skip(0, Cut::Rest);
        return hidden();
      }
      if (items.items++ == 0) {
        items.spanBlocks = mElementBlocks;
        items.spanCharacters = mElementCharacters;
      }
    }
  }
  if (const qsizetype table = Innermost(u"table"); table >= 0) {
    ReadmeOpen& cells = mOpen[table];
    // A row that would not fit, by its cells (as many as the last row's) or because the table's
    // text is at its bound, is left out whole.
    const bool row = name == u"tr" && cells.items > 0 &&
                     (cells.items + cells.lastRow > PluginReadmePage::kMostTableCells ||
                      cells.characters >= PluginReadmePage::kMostTableCharacters);
    const bool cell = (name == u"td" || name == u"th") && cells.items >= PluginReadmePage::kMostTableCells;
    if (row || cell) {
      Skip(table, Cut::Rows);
      mSkipped = row ? 1 : 0;
      return hidden();
    }
    if ((name == u"tr" || name == u"td" || name == u"th") && !Join(cells)) {
      Skip(0, Cut::Rest);
      return hidden();
    }
    if (name == u"td" || name == u"th") {
      ++cells.items;
      if (const qsizetype tr = Innermost(u"tr"); tr > table) ++mOpen[tr].items;
    }
  }
  const bool top = mOpen.isEmpty();
  const QString tag = written.size() > PluginReadmePage::kLongestTag
                          ? u'<' + name + (closesItself ? QStringLiteral(" />") : QStringLiteral(">"))
                          : written;
  if (top) {
    BeginElement(name);
    mElementBlocks = 0;
    mElementCharacters = 0;
    mElementHtml = 0;
    mJoinedBlocks = 0;
    mJoinedCharacters = 0;
    mJoinedToBlock = 0;
    mJoinedToCharacter = 0;
  } else if (!InTopCode() && mElementHtml + tag.size() > PluginReadmePage::kLongestElementHtml) {
    Skip(0, Cut::Rest);
    return hidden();
  }
  if (kind == Kind::Block || kind == Kind::Lines || name == u"hr") {
    const bool cell = name == u"td" || name == u"th";
    if (!CountBlock(top, cell ? PluginReadmePage::kCellBlocks : 1)) return hidden();
  } else if (kind == Kind::Container) {
    mBlockCharacters = 0;
  }
  const qsizetype at = mPart.size();
  Emit(tag);
  if (empty) {
    if (top) EndPartIfFull();
    return;
  }
  ReadmeOpen open{name, tag};
  open.spanBlocks = mElementBlocks;
  open.spanCharacters = mElementCharacters;
  if (kind == Kind::Lines) {
    ++mLines;
    if (top) open.partAt = at;
  }
  mOpen.append(std::move(open));
}

void ReadmePageBounder::CloseTag(QStringView name) {
  if (mEnded) return;
  const qsizetype index = Innermost(name);
  if (index >= 0) CloseAt(index);  // else it closes nothing open
}

void ReadmePageBounder::SplitBlock() {
  if (InLines()) {
    // A line of code goes on on the next one.
    if (NewLine()) Emit(u"\n");
    return;
  }
  // The paragraph is closed where it got to and goes on in a new one, in the same inline elements.
  qsizetype block = mOpen.size() - 1;
  while (block >= 0 && ReadmeKindOf(mOpen[block].name) == ReadmeElementKind::Inline) --block;
  QList<ReadmeOpen> inlines = mOpen.sliced(block + 1);
  for (qsizetype i = mOpen.size() - 1; i > block; --i)
    if (mOpen[i].shown) Emit(QStringLiteral("</") + mOpen[i].name + u'>');
  mOpen.resize(block + 1);
  if (block >= 0 && (mOpen[block].name == u"p" || IsReadmeHeading(mOpen[block].name))) {
    ReadmeOpen again = mOpen[block];
    CloseAt(block);
    OpenTag(again.name, again.tag, false);
    if (!mOpen.isEmpty()) mOpen.last().made = again.made;
  } else {
    OpenTag(QStringLiteral("p"), QStringLiteral("<p>"), false);
    if (!mOpen.isEmpty() && mOpen.last().name == u"p") mOpen.last().made = true;
  }
  if (mEnded || Skipping()) return;
  for (ReadmeOpen& open : inlines) {
    if (!open.shown) continue;
    Emit(open.tag);
    mOpen.append(std::move(open));
  }
}

bool ReadmePageBounder::NewLine() {
  if (!CountBlock(false)) return false;
  if (!InTopCode() || (mPartCharacters < mPartLength && mPartBlocks < PluginReadmePage::kMostPartBlocks &&
                       mPart.size() < PluginReadmePage::kLongestPartHtml))
    return true;
  SplitCode();
  return false;
}

void ReadmePageBounder::SplitCode() {
  // The code block ends this part with no space below it, and goes on at the top of the next with
  // none above, in the same inline elements: the lines read on as one block.
  for (qsizetype i = mOpen.size() - 1; i >= 0; --i)
    if (mOpen[i].shown) Emit(QStringLiteral("</") + mOpen[i].name + u'>');
  ReadmeOpen& code = mOpen.first();
  mPart.replace(code.partAt, code.tag.size(), ReadmeTagStyled(code.tag, QStringLiteral("margin-bottom:0px")));
  EndPart();
  code.tag = ReadmeTagStyled(code.tag, QStringLiteral("margin-top:0px"));
  for (qsizetype i = 0; i < mOpen.size(); ++i) {
    if (!mOpen[i].shown) continue;
    if (i == 0) code.partAt = mPart.size();
    Emit(mOpen[i].tag);
  }
  mElementBlocks = 1;
  mElementCharacters = 0;
  mElementHtml = 0;
  ++mPartBlocks;
}

void ReadmePageBounder::Text(QStringView text) {
  // Within a word, the longest paragraph or line goes on this much further before it is broken
  // anyway.
  constexpr qsizetype kReadmeWordSlack = 64;
  // The text is copied in runs; what the bound writes between them follows the run before.
  qsizetype run = 0;
  const auto copy = [&](qsizetype to) {
    if (to > run) Emit(text.sliced(run, to - run));
    run = to;
  };
  // The table the text is in, if any: a paragraph the loop opens or splits is never one.
  const qsizetype table = Innermost(u"table");
  for (qsizetype at = 0; at < text.size() && !mEnded;) {
    const qsizetype start = at;
    const QChar c = text[at];
    qsizetype length = 1;
    if (c == u'&') {
      // A character reference is one character.
      constexpr qsizetype kLongestReference = 32;
      qsizetype end = at + 1;
      while (end < text.size() && end - at < kLongestReference &&
             (text[end].isLetterOrNumber() || (end == at + 1 && text[end] == u'#')))
        ++end;
      if (end > at + 1 && end < text.size() && text[end] == u';') length = end + 1 - at;
    } else if (c.isHighSurrogate() && at + 1 < text.size() && text[at + 1].isLowSurrogate()) {
      length = 2;
    }
    at += length;
    if (Skipping()) {
      run = at;
      continue;
    }
    if (mOpen.isEmpty() && c.isSpace()) continue;  // between the elements of the page
    if (InLines() && c == u'\n') {
      copy(start);
      // The line break stays unless the code goes on in the next part (or is left out).
      run = NewLine() ? start : at;
      continue;
    }
    if (mOpen.isEmpty()) {
      // Text outside any element is a paragraph of its own.
      copy(start);
      OpenTag(QStringLiteral("p"), QStringLiteral("<p>"), false);
      if (mEnded || Skipping()) {
        run = at;
        continue;
      }
      mOpen.last().made = true;
    }
    const bool blank = c == u' ' || c == u'\t' || c == u'\n';
    if (mBlockCharacters >= PluginReadmePage::kLongestBlock &&
        (blank || mBlockCharacters >= PluginReadmePage::kLongestBlock + kReadmeWordSlack)) {
      copy(start);
      SplitBlock();
      if (mEnded || Skipping() || blank) {
        run = at;
        continue;
      }
    }
    if (table >= 0 && mOpen[table].characters >= PluginReadmePage::kMostTableCharacters) {
      copy(start);
      run = at;
      Skip(table, Cut::Rows);
      continue;
    }
    if (mPageCharacters >= PluginReadmePage::kMostCharacters ||
        (!InTopCode() && mElementHtml + start - run >= PluginReadmePage::kLongestElementHtml)) {
      copy(start);
      run = at;
      if (mPageCharacters >= PluginReadmePage::kMostCharacters)
        EndPage();
      else
        Skip(0, Cut::Rest);
      continue;
    }
    if (table >= 0) ++mOpen[table].characters;
    ++mPageCharacters;
    ++mElementCharacters;
    ++mBlockCharacters;
    ++mPartCharacters;
    if (c == u'<') {
      copy(start);
      Emit(u"&lt;");
      run = at;
    }
  }
  if (!mEnded) copy(text.size());
}

QStringList ReadmePageBounder::Run(const QString& body) {
  const qsizetype size = body.size();
  // Tags are read as the viewer reads them, or the page it is given would hold what the bound
  // never saw. A name (or a word of the attributes not quoted) runs to a blank, "=", "<", ">" or
  // "/>"; a quoted word to its closing quote, ">" and all. Attributes are read only where a blank
  // follows the name, a closing tag has none, and a tag ends at the first ">" after them.
  const auto wordEnd = [&](qsizetype at) {
    if (at < size && (body[at] == u'"' || body[at] == u'\'')) {
      const qsizetype close = body.indexOf(body[at], at + 1);
      return close < 0 ? size : close + 1;
    }
    while (at < size) {
      const QChar c = body[at];
      if (c.isSpace() || c == u'>' || c == u'<' || c == u'=' || (c == u'/' && at + 1 < size && body[at + 1] == u'>'))
        break;
      ++at;
    }
    return at;
  };
  const auto skipBlanks = [&](qsizetype at) {
    while (at < size && body[at].isSpace()) ++at;
    return at;
  };
  // Where the tag whose name ends at `from` ends; -1 where it never does (a quote left open makes
  // the rest of the page the tag's).
  const auto tagEnd = [&](qsizetype from, bool attributes) -> qsizetype {
    qsizetype at = from;
    if (attributes && at < size && body[at].isSpace()) {
      for (;;) {
        at = skipBlanks(at);
        if (at >= size || body[at] == u'>' || body[at] == u'/') break;
        // An empty name ends them: nothing, or two quotes.
        const qsizetype key = wordEnd(at);
        const bool quoted = body[at] == u'"' || body[at] == u'\'';
        if (key == at || (quoted && key == at + 2 && body[at + 1] == body[at])) break;
        at = skipBlanks(key);
        if (at < size && body[at] == u'=') at = wordEnd(skipBlanks(at + 1));
      }
    }
    return at < size ? body.indexOf(u'>', at) : -1;
  };
  qsizetype at = 0;
  while (at < size && !mEnded) {
    const qsizetype open = body.indexOf(u'<', at);
    const qsizetype textEnd = open < 0 ? size : open;
    if (textEnd > at) Text(QStringView(body).sliced(at, textEnd - at));
    if (open < 0 || mEnded) break;
    at = open;
    const QStringView rest = QStringView(body).sliced(open);
    if (rest.startsWith(u"<!--")) {
      const qsizetype end = body.indexOf(QStringLiteral("-->"), open + 4);
      at = end < 0 ? size : end + 3;
      continue;
    }
    const bool closing = rest.startsWith(u"</");
    const bool bang = rest.startsWith(u"<!");
    const bool declaration = bang || rest.startsWith(u"<?");
    const qsizetype nameStart = open + (closing || bang ? 2 : 1);
    const bool named = nameStart < size && ((body[nameStart] >= u'a' && body[nameStart] <= u'z') ||
                                            (body[nameStart] >= u'A' && body[nameStart] <= u'Z'));
    if (!named && !declaration) {
      // No tag: a "<" of the text.
      Text(rest.first(1));
      at = open + 1;
      continue;
    }
    const qsizetype nameEnd = bang ? nameStart : wordEnd(nameStart);
    const qsizetype end = tagEnd(nameEnd, !closing && !bang);
    if (end < 0) {
      // A tag that never ends: what follows is text, every "<" of it.
      Text(rest);
      break;
    }
    at = end + 1;
    // No element the page knows has a longer name, nor one of other characters than letters and
    // digits: such a tag is left out, and so is its end (whose name the viewer may read otherwise:
    // "</a/>" ends "a/").
    constexpr qsizetype kReadmeLongestName = 16;
    if (declaration || nameEnd - nameStart > kReadmeLongestName) continue;
    const QString name = body.sliced(nameStart, nameEnd - nameStart).toLower();
    if (!std::all_of(name.cbegin(), name.cend(), [](QChar c) { return c.isDigit() || (c >= u'a' && c <= u'z'); }))
      continue;
    if (closing) {
      CloseTag(name);
    } else {
      const QString tag = body.sliced(open, end + 1 - open);
      OpenTag(name, tag, tag.endsWith(QStringLiteral("/>")));
    }
  }
  if (!mEnded && !mOpen.isEmpty()) CloseAt(0);
  if (!mPart.isEmpty() || mParts.isEmpty()) EndPart();
  return mParts;
}

}  // namespace

namespace PluginReadmePage {

QString ListCut(qsizetype items) {
  return items == 1 ? QStringLiteral("1 more item of this list is left out.")
                    : QStringLiteral("%1 more items of this list are left out.").arg(items);
}

QString TableCut(qsizetype rows) {
  if (rows == 0) return QStringLiteral("The rest of this table is left out.");
  return rows == 1 ? QStringLiteral("1 more row of this table is left out.")
                   : QStringLiteral("%1 more rows of this table are left out.").arg(rows);
}

QString RestCut(const QString& element) {
  const QString what = element == u"ul" || element == u"ol" ? QStringLiteral("list")
                       : element == u"blockquote"           ? QStringLiteral("quote")
                       : element == u"table"                ? QStringLiteral("table")
                                                            : QStringLiteral("part of the readme");
  return QStringLiteral("The rest of this %1 is left out: it holds more than the page shows.").arg(what);
}

QStringList Parts(const QString& body, qsizetype partLength) { return ReadmePageBounder(partLength).Run(body); }

}  // namespace PluginReadmePage
