#pragma once
// Reads an XML document straight from its UTF-8 bytes, one token at a time and without copying
// them: elements with their namespaces resolved, and character data with the predefined entities
// and character references replaced. It reads the XML a server writes its replies in, at the
// speed the bytes can be looked at, and refuses what it cannot read as a well-formed document: a
// document type declaration (so no entity a document declares is ever expanded), an undefined
// entity, an undeclared prefix, nesting deeper than kMaxDepth, tags that do not match, a document
// without exactly one root element, text outside it, a document cut short.
//
// A document that is still arriving is read as far as it has come: made with `complete` false,
// the scanner answers NeedMore where a token would run past the bytes it has, and Continue gives
// it the next piece, which begins with the bytes it had not read (unread()).
#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QtGlobal>

class XmlScanner {
 public:
  // Deeper documents are refused: no reply or description comes near it, and it bounds the
  // memory the open elements take.
  static constexpr int kMaxDepth = 200;

  enum class Token { StartElement, EndElement, Text, EndOfDocument, Error, NeedMore };

  // The document must stay alive and unchanged while it is read; with `complete` false it is the
  // first piece of one still arriving.
  explicit XmlScanner(QByteArrayView document, bool complete = true);

  // The next token; after EndOfDocument or Error, the same again. NeedMore: the next token has
  // not fully arrived (nothing of it was taken).
  Token Next();
  // The bytes not read yet.
  QByteArrayView unread() const { return QByteArrayView(mPos, mEnd - mPos); }
  // The next piece of a document still arriving: unread() followed by the bytes that came since,
  // `complete` when they are the last. Every earlier piece must stay alive and unchanged: the
  // names of the open elements and the namespaces in scope are read where they stand.
  void Continue(QByteArrayView piece, bool complete);

  // Of the last StartElement or EndElement: its namespace (empty for none) and local name.
  QByteArrayView namespaceUri() const { return mNamespace; }
  QByteArrayView localName() const { return mLocalName; }
  // Of the last Text: its characters (a run of character data or a CDATA section), decoded.
  // Valid until the next call.
  QByteArrayView text() const { return mText; }
  // Why the document was refused; empty before an Error.
  const char* error() const { return mError; }

 private:
  struct Element {
    QByteArrayView qualifiedName;
    QByteArrayView localName;
    QByteArray namespaceUri;  // shares the binding's bytes, and outlives it
    qsizetype bindings = 0;   // namespace declarations it made: the last entries of mDeclared
  };

  Token Fail(const char* why);
  // A token from `start` that runs past the bytes at hand: NeedMore while more may come (the
  // token is left unread), else Fail(why).
  Token Short(const char* start, const char* why);
  void SkipByteOrderMark();
  Token StartTag();
  Token EndTag();
  Token EndOfElement();
  // Skips to just past `terminator`; false when the document ends first.
  bool SkipPast(QByteArrayView terminator);
  void SkipSpace();
  QByteArrayView TakeName();
  // Replaces the references in raw; false on an undefined or malformed one. decoded then views
  // either raw itself or `buffer`.
  bool Decode(QByteArrayView raw, QByteArray& buffer, QByteArrayView& decoded);
  // The namespace bound to the prefix, or nothing (undeclared).
  const QByteArray* Resolve(QByteArrayView prefix) const;
  // Ends the scope of the last `count` namespace declarations.
  void DropBindings(qsizetype count);

  const char* mPos;
  const char* mEnd;
  bool mComplete = true;
  bool mMarkChecked = false;
  QList<Element> mOpen;
  // Per prefix (empty for the default namespace) the namespaces bound to it, innermost last: a
  // prefix resolves at the same cost however many are declared.
  QHash<QByteArrayView, QList<QByteArray>> mScopes;
  QList<QByteArrayView> mDeclared;  // the prefixes in the order the open elements declared them
  bool mSeenRoot = false;
  bool mPendingEnd = false;    // an empty-element tag's end comes next
  Token mFinal = Token::Text;  // EndOfDocument or Error once reached
  QByteArray mNamespace;
  QByteArrayView mLocalName;
  QByteArrayView mText;
  QByteArray mTextBuffer;
  const char* mError = "";
};
