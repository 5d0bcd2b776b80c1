#include "transport/XmlScanner.h"

#include <cstring>

namespace {
const QByteArray kXmlNamespace = QByteArrayLiteral("http://www.w3.org/XML/1998/namespace");

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// What may not stand in a name.
bool EndsName(char c) {
  return IsSpace(c) || c == '/' || c == '>' || c == '=' || c == '<' || c == '"' || c == '\'' || c == '&' || c == '?' ||
         c == '!';
}

bool IsValidName(QByteArrayView name) {
  if (name.isEmpty() || name.front() == '-' || name.front() == '.' || name.front() == ':' ||
      (name.front() >= '0' && name.front() <= '9') || name.back() == ':') {
    return false;
  }
  return name.count(':') <= 1;
}

void AppendUtf8(QByteArray& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

// The character a reference's name ("lt", "#65", "#x41") stands for; 0 when none.
char32_t ReferencedCharacter(QByteArrayView name) {
  if (name == "lt") return '<';
  if (name == "gt") return '>';
  if (name == "amp") return '&';
  if (name == "quot") return '"';
  if (name == "apos") return '\'';
  if (name.size() < 2 || name.front() != '#') return 0;
  const bool hex = name.at(1) == 'x';
  const QByteArrayView digits = name.sliced(hex ? 2 : 1);
  if (digits.isEmpty() || digits.size() > 8) return 0;
  char32_t value = 0;
  for (char c : digits) {
    int digit = -1;
    if (c >= '0' && c <= '9') digit = c - '0';
    if (hex && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
    if (hex && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
    if (digit < 0) return 0;
    value = value * (hex ? 16 : 10) + char32_t(digit);
  }
  // Only characters XML allows.
  if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF) || value == 0xFFFE || value == 0xFFFF) return 0;
  if (value < 0x20 && value != '\t' && value != '\n' && value != '\r') return 0;
  return value;
}
}  // namespace

XmlScanner::XmlScanner(QByteArrayView document, bool complete)
    : mPos(document.data()), mEnd(document.data() + document.size()), mComplete(complete) {
  SkipByteOrderMark();
}

void XmlScanner::Continue(QByteArrayView piece, bool complete) {
  mPos = piece.data();
  mEnd = piece.data() + piece.size();
  mComplete = complete;
  if (!mMarkChecked) SkipByteOrderMark();
}

void XmlScanner::SkipByteOrderMark() {
  // A byte order mark before the document is no part of it.
  const QByteArrayView mark("\xEF\xBB\xBF");
  const QByteArrayView rest = unread();
  // Too few bytes have come to tell.
  if (!mComplete && rest.size() < mark.size() && mark.startsWith(rest)) return;
  if (rest.startsWith(mark)) mPos += mark.size();
  mMarkChecked = true;
}

XmlScanner::Token XmlScanner::Fail(const char* why) {
  mError = why;
  mFinal = Token::Error;
  return Token::Error;
}

XmlScanner::Token XmlScanner::Short(const char* start, const char* why) {
  if (mComplete) return Fail(why);
  mPos = start;
  return Token::NeedMore;
}

bool XmlScanner::SkipPast(QByteArrayView terminator) {
  const QByteArrayView rest(mPos, mEnd - mPos);
  const qsizetype at = rest.indexOf(terminator);
  if (at < 0) return false;
  mPos += at + terminator.size();
  return true;
}

void XmlScanner::SkipSpace() {
  while (mPos < mEnd && IsSpace(*mPos)) ++mPos;
}

QByteArrayView XmlScanner::TakeName() {
  const char* start = mPos;
  while (mPos < mEnd && !EndsName(*mPos)) ++mPos;
  return QByteArrayView(start, mPos - start);
}

bool XmlScanner::Decode(QByteArrayView raw, QByteArray& buffer, QByteArrayView& decoded) {
  qsizetype amp = raw.indexOf('&');
  if (amp < 0) {
    decoded = raw;
    return true;
  }
  buffer.clear();
  qsizetype from = 0;
  while (amp >= 0) {
    buffer += raw.sliced(from, amp - from);
    const qsizetype semicolon = raw.indexOf(';', amp);
    if (semicolon < 0) return false;
    const char32_t c = ReferencedCharacter(raw.sliced(amp + 1, semicolon - amp - 1));
    if (c == 0) return false;
    AppendUtf8(buffer, c);
    from = semicolon + 1;
    amp = raw.indexOf('&', from);
  }
  buffer += raw.sliced(from);
  decoded = buffer;
  return true;
}

const QByteArray* XmlScanner::Resolve(QByteArrayView prefix) const {
  const auto bound = mScopes.constFind(prefix);
  if (bound != mScopes.cend() && !bound->isEmpty()) return &bound->last();
  if (prefix == "xml") return &kXmlNamespace;
  static const QByteArray kNone;
  return prefix.isEmpty() ? &kNone : nullptr;
}

void XmlScanner::DropBindings(qsizetype count) {
  for (qsizetype i = 0; i < count; ++i) {
    const auto bound = mScopes.find(mDeclared.takeLast());
    bound->removeLast();
    // A prefix no open element binds any more leaves the table, so it stays as small as the scope.
    if (bound->isEmpty()) mScopes.erase(bound);
  }
}

XmlScanner::Token XmlScanner::Next() {
  if (mFinal != Token::Text) return mFinal;
  if (mPendingEnd) {
    mPendingEnd = false;
    return EndOfElement();
  }
  for (;;) {
    if (mPos >= mEnd) {
      if (!mComplete) return Token::NeedMore;
      if (!mOpen.isEmpty() || !mSeenRoot) return Fail("the document ends early");
      mFinal = Token::EndOfDocument;
      return mFinal;
    }
    const char* start = mPos;
    if (*mPos != '<') {
      const void* next = std::memchr(mPos, '<', size_t(mEnd - mPos));
      // A run of text is taken whole (a reference in it may be cut at the piece's end).
      if (!next && !mComplete) return Token::NeedMore;
      mPos = next ? static_cast<const char*>(next) : mEnd;
      const QByteArrayView run(start, mPos - start);
      if (mOpen.isEmpty()) {
        for (char c : run) {
          if (!IsSpace(c)) return Fail("text outside the root element");
        }
        continue;
      }
      if (!Decode(run, mTextBuffer, mText)) return Fail("an undefined or malformed reference");
      return Token::Text;
    }
    const QByteArrayView rest(mPos, mEnd - mPos);
    // Markup ends in '>': without one, not even its kind ("<!-" of a comment) is known yet.
    if (!mComplete && !rest.contains('>')) return Token::NeedMore;
    if (rest.startsWith("<?")) {
      if (!SkipPast("?>")) return Short(start, "an unterminated processing instruction");
      continue;
    }
    if (rest.startsWith("<!--")) {
      mPos += 4;
      if (!SkipPast("-->")) return Short(start, "an unterminated comment");
      continue;
    }
    if (rest.startsWith("<![CDATA[")) {
      if (mOpen.isEmpty()) return Fail("character data outside the root element");
      const char* content = mPos + 9;
      mPos = content;
      if (!SkipPast("]]>")) return Short(start, "an unterminated CDATA section");
      mText = QByteArrayView(content, mPos - 3 - content);
      return Token::Text;
    }
    // A document type declaration, or markup that has no place in a document.
    if (rest.startsWith("<!")) return Fail("a document type declaration");
    if (rest.startsWith("</")) return EndTag();
    return StartTag();
  }
}

XmlScanner::Token XmlScanner::StartTag() {
  if (mOpen.isEmpty() && mSeenRoot) return Fail("a second root element");
  if (mOpen.size() >= kMaxDepth) return Fail("elements nested too deeply");
  const char* tag = mPos;
  ++mPos;
  Element element;
  element.qualifiedName = TakeName();
  if (!IsValidName(element.qualifiedName)) return Fail("a malformed element name");
  const qsizetype firstBinding = mDeclared.size();
  // A tag not fully arrived: the namespaces it declared so far are dropped with it.
  const auto cut = [&](const char* why) {
    DropBindings(mDeclared.size() - firstBinding);
    return Short(tag, why);
  };
  bool empty = false;
  for (;;) {
    const char* before = mPos;
    SkipSpace();
    if (mPos >= mEnd) return cut("the document ends early");
    if (*mPos == '>') {
      ++mPos;
      break;
    }
    if (*mPos == '/') {
      if (mPos + 1 >= mEnd) return cut("a malformed tag");
      if (mPos[1] != '>') return Fail("a malformed tag");
      mPos += 2;
      empty = true;
      break;
    }
    if (before == mPos) return Fail("a malformed tag");  // attributes are separated by space
    const QByteArrayView name = TakeName();
    if (mPos >= mEnd) return cut("the document ends early");
    if (!IsValidName(name)) return Fail("a malformed attribute name");
    SkipSpace();
    if (mPos >= mEnd) return cut("an attribute without value");
    if (*mPos != '=') return Fail("an attribute without value");
    ++mPos;
    SkipSpace();
    if (mPos >= mEnd) return cut("an attribute value without quotes");
    if (*mPos != '"' && *mPos != '\'') return Fail("an attribute value without quotes");
    const char quote = *mPos++;
    const char* start = mPos;
    const void* close = std::memchr(mPos, quote, size_t(mEnd - mPos));
    if (!close) return cut("the document ends early");
    mPos = static_cast<const char*>(close) + 1;
    const QByteArrayView raw(start, static_cast<const char*>(close) - start);
    if (raw.contains('<')) return Fail("a '<' in an attribute value");
    QByteArray buffer;
    QByteArrayView value;
    if (!Decode(raw, buffer, value)) return Fail("an undefined or malformed reference");
    if (name == "xmlns" || name.startsWith("xmlns:")) {
      const QByteArrayView prefix = name == "xmlns" ? QByteArrayView() : name.sliced(6);
      const QByteArray uri = buffer.isEmpty() ? QByteArray::fromRawData(value.data(), value.size()) : buffer;
      if (!prefix.isEmpty() && uri.isEmpty()) return Fail("a prefix bound to no namespace");
      mScopes[prefix].append(uri);
      mDeclared.append(prefix);
    }
  }
  element.bindings = mDeclared.size() - firstBinding;
  const qsizetype colon = element.qualifiedName.indexOf(':');
  const QByteArrayView prefix = colon < 0 ? QByteArrayView() : element.qualifiedName.first(colon);
  element.localName = colon < 0 ? element.qualifiedName : element.qualifiedName.sliced(colon + 1);
  const QByteArray* uri = Resolve(prefix);
  if (!uri) return Fail("an undeclared prefix");
  element.namespaceUri = *uri;
  mSeenRoot = true;
  mOpen.append(element);
  mNamespace = element.namespaceUri;
  mLocalName = element.localName;
  mPendingEnd = empty;
  return Token::StartElement;
}

XmlScanner::Token XmlScanner::EndTag() {
  const char* tag = mPos;
  mPos += 2;
  const QByteArrayView name = TakeName();
  SkipSpace();
  if (mPos >= mEnd) return Short(tag, "a malformed end tag");
  if (*mPos != '>') return Fail("a malformed end tag");
  ++mPos;
  if (mOpen.isEmpty() || mOpen.last().qualifiedName != name) return Fail("an end tag that does not match");
  return EndOfElement();
}

XmlScanner::Token XmlScanner::EndOfElement() {
  const Element element = mOpen.takeLast();
  DropBindings(element.bindings);
  mNamespace = element.namespaceUri;
  mLocalName = element.localName;
  return Token::EndElement;
}
