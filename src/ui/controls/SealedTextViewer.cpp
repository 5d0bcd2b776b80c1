#include "SealedTextViewer.h"

#include <QAbstractTextDocumentLayout>
#include <QPaintDevice>
#include <QPainter>
#include <QTextCursor>
#include <QTextDocumentFragment>
#include <QTextFrame>
#include <QUrl>
#include <QVariant>

SealedTextDocument::SealedTextDocument(QObject* parent) : QTextDocument(parent) {
  // Stands before any provider set for the whole program.
  setResourceProvider([](const QUrl&) { return QVariant(); });
  // The picture handler goes on the layout when one is made: a document that is only parsed and
  // copied from (built on a worker thread, say) never makes one, nor the layout's timers.
  const auto drawPictures = [this] { documentLayout()->registerHandler(QTextFormat::ImageObject, this); };
  connect(this, &QTextDocument::documentLayoutChanged, this, drawPictures, Qt::DirectConnection);
}

std::unique_ptr<SealedTextDocument> SealedTextDocument::Copy(const QTextDocument& page) {
  auto copy = std::make_unique<SealedTextDocument>();
  if (const auto* sealed = qobject_cast<const SealedTextDocument*>(&page)) copy->mPictures = sealed->mPictures;
  copy->setDefaultFont(page.defaultFont());
  copy->setDefaultStyleSheet(page.defaultStyleSheet());
  copy->setDefaultTextOption(page.defaultTextOption());
  copy->setIndentWidth(page.indentWidth());
  if (!page.isEmpty()) QTextCursor(copy.get()).insertFragment(QTextDocumentFragment(&page));
  copy->rootFrame()->setFrameFormat(page.rootFrame()->frameFormat());
  return copy;
}

QSizeF SealedTextDocument::intrinsicSize(QTextDocument*, int, const QTextFormat& format) {
  if (!mPictures) return QSizeF(0, 0);
  const QTextImageFormat image = format.toImageFormat();
  QSizeF size(image.width(), image.height());
  // A picture whose page gives no size is read for it.
  if (!image.hasProperty(QTextFormat::ImageWidth) || !image.hasProperty(QTextFormat::ImageHeight)) {
    const QSizeF own = resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>().size();
    if (!image.hasProperty(QTextFormat::ImageWidth) && !image.hasProperty(QTextFormat::ImageHeight))
      size = own;
    else if (!image.hasProperty(QTextFormat::ImageHeight))
      size.setHeight(own.width() > 0 ? own.height() * size.width() / own.width() : 0);
    else
      size.setWidth(own.height() > 0 ? own.width() * size.height() / own.height() : 0);
  }
  // Sizes in a page are in pixels of a 96 dpi screen, as the text beside them.
  if (const QPaintDevice* device = documentLayout()->paintDevice()) size *= device->logicalDpiY() / 96.0;
  return size;
}

void SealedTextDocument::drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int,
                                    const QTextFormat& format) {
  if (!mPictures) return;
  const QImage picture = resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())).value<QImage>();
  if (picture.isNull()) return;
  const QPainter::RenderHints hints = painter->renderHints();
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(rect, picture);
  painter->setRenderHints(hints);
}

QVariant SealedTextDocument::loadResource(int type, const QUrl& name) {
  if (type == QTextDocument::ImageResource && mPictures) {
    const QImage picture = mPictures(name);
    if (!picture.isNull()) {
      addResource(type, name, picture);  // asked for again at each paint
      return picture;
    }
  }
  return QVariant();
}

SealedTextViewer::SealedTextViewer(QWidget* parent) : QTextBrowser(parent) {
  setDocument(new SealedTextDocument(this));
}

QVariant SealedTextViewer::loadResource(int, const QUrl&) { return QVariant(); }
