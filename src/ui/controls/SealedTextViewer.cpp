#include "SealedTextViewer.h"

#include <QAbstractTextDocumentLayout>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>
#include <QVariant>

SealedTextDocument::SealedTextDocument(QObject* parent) : QTextDocument(parent) {
  // Stands before any provider set for the whole program.
  setResourceProvider([](const QUrl&) { return QVariant(); });
  documentLayout()->registerHandler(QTextFormat::ImageObject, this);
}

std::unique_ptr<SealedTextDocument> SealedTextDocument::Copy(const QTextDocument& page) {
  auto copy = std::make_unique<SealedTextDocument>();
  copy->setDefaultFont(page.defaultFont());
  copy->setDefaultStyleSheet(page.defaultStyleSheet());
  copy->setDefaultTextOption(page.defaultTextOption());
  copy->setIndentWidth(page.indentWidth());
  if (!page.isEmpty()) QTextCursor(copy.get()).insertFragment(QTextDocumentFragment(&page));
  copy->rootFrame()->setFrameFormat(page.rootFrame()->frameFormat());
  return copy;
}

QSizeF SealedTextDocument::intrinsicSize(QTextDocument*, int, const QTextFormat&) { return QSizeF(0, 0); }

void SealedTextDocument::drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) {}

QVariant SealedTextDocument::loadResource(int, const QUrl&) { return QVariant(); }

SealedTextViewer::SealedTextViewer(QWidget* parent) : QTextBrowser(parent) {
  setDocument(new SealedTextDocument(this));
}

QVariant SealedTextViewer::loadResource(int, const QUrl&) { return QVariant(); }
