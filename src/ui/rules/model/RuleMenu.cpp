#include "RuleMenu.h"

#include "RuleNumbers.h"

namespace {
// Optional sign, digits with at most one decimal point, at least one digit, nothing else.
bool WhollyNumber(QStringView text) {
  qsizetype i = 0;
  if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) ++i;
  bool digit = false;
  bool point = false;
  for (; i < text.size(); ++i) {
    if (text[i].isDigit() && text[i].unicode() < 128) {
      digit = true;
    } else if (text[i] == u'.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digit;
}

struct Line {
  qint64 id;
  QString label;
};

// Line n of a numbered menu text: the id before the first "|" when that is a number, else n.
Line ReadLine(const QString& line, qint64 n) {
  const qsizetype bar = line.indexOf(u'|');
  if (bar < 0) return {n, line};
  const QString head = line.left(bar);
  const qint64 id = bar > 0 && WhollyNumber(head) ? RuleNumbers::Integer(head) : n;
  return {id, line.mid(bar + 1)};
}

// Lines are separated by LF only; the empty text is a menu without items.
QStringList Lines(const QString& text) { return text.isEmpty() ? QStringList() : text.split(u'\n'); }
}  // namespace

RuleMenuItem RuleMenuItem::Separator() {
  RuleMenuItem item;
  item.text = QStringLiteral("-");
  item.hasTag = false;
  item.separator = true;
  return item;
}

RuleMenuItem RuleMenuItem::Heading(const QString& text) {
  RuleMenuItem item;
  item.text = text;
  item.hasTag = false;
  item.enabled = false;
  return item;
}

QString RuleMenu::LabelOf(qint64 tag) const {
  for (const RuleMenuItem& item : items) {
    if (item.hasTag && item.tag == tag) return item.text;
  }
  return QStringLiteral("?");
}

bool RuleMenu::IsEnabled(qint64 tag) const {
  for (const RuleMenuItem& item : items) {
    if (item.hasTag && item.tag == tag) return item.enabled;
  }
  return false;
}

void RuleMenu::CheckValue(const QString& selected) {
  const qint64 value = RuleNumbers::Integer(selected);
  for (RuleMenuItem& item : items) item.checked = item.hasTag && item.tag == value;
}

RuleMenu RuleMenuText::Build(const QString& text, bool plain, const QString& selected) {
  RuleMenu menu;
  menu.title = QStringLiteral("Menu");
  const QStringList lines = Lines(text);
  const qint64 value = RuleNumbers::Integer(selected);
  for (qsizetype n = 0; n < lines.size(); ++n) {
    const QString& line = lines[n];
    if (line == QLatin1String("-")) {
      menu.items.append(RuleMenuItem::Separator());
      continue;
    }
    RuleMenuItem item;
    if (plain) {
      item.text = line;
      item.tag = n;
      item.checked = line.compare(selected, Qt::CaseInsensitive) == 0;
    } else {
      const Line read = ReadLine(line, n);
      item.text = read.label;
      item.tag = read.id;
      item.checked = read.id == value;
    }
    menu.items.append(item);
  }
  return menu;
}

QString RuleMenuText::Label(const QString& text, qint64 id) {
  const QStringList lines = Lines(text);
  for (qsizetype n = 0; n < lines.size(); ++n) {
    if (lines[n] == QLatin1String("-")) continue;  // a separator is never taken for an entry
    const Line read = ReadLine(lines[n], n);
    if (read.id == id) return read.label;
  }
  return QString();
}
