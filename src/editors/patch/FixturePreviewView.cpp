#include "FixturePreviewView.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>

FixturePreviewView::FixturePreviewView(std::function<QImage(const QString&)> pictures, QWidget* parent)
    : QTextBrowser(parent), mPictures(std::move(pictures)) {
  // Replaces the layout's own picture handler, which reads every picture to lay out the page.
  document()->documentLayout()->registerHandler(QTextFormat::ImageObject, this);
}

QVariant FixturePreviewView::loadResource(int type, const QUrl& name) {
  if (type == QTextDocument::ImageResource) {
    const QImage picture = mPictures(name.toString());
    if (!picture.isNull()) return picture;
  }
  return QVariant();
}

QSizeF FixturePreviewView::intrinsicSize(QTextDocument* document, int, const QTextFormat& format) {
  const QTextImageFormat image = format.toImageFormat();
  QSizeF size(image.width(), image.height());
  // A picture whose page gives no size is read for it.
  if (!image.hasProperty(QTextFormat::ImageWidth) || !image.hasProperty(QTextFormat::ImageHeight)) {
    const QSizeF own = document->resource(QTextDocument::ImageResource, QUrl(image.name())).value<QImage>().size();
    if (!image.hasProperty(QTextFormat::ImageWidth) && !image.hasProperty(QTextFormat::ImageHeight))
      size = own;
    else if (!image.hasProperty(QTextFormat::ImageHeight))
      size.setHeight(own.width() > 0 ? own.height() * size.width() / own.width() : 0);
    else
      size.setWidth(own.height() > 0 ? own.width() * size.height() / own.height() : 0);
  }
  // Sizes in a page are in pixels of a 96 dpi screen, as the text beside them.
  if (const QPaintDevice* device = document->documentLayout()->paintDevice()) size *= device->logicalDpiY() / 96.0;
  return size;
}

void FixturePreviewView::drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int,
                                    const QTextFormat& format) {
  const QImage picture =
      document->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name())).value<QImage>();
  if (picture.isNull()) return;
  const QPainter::RenderHints hints = painter->renderHints();
  painter->setRenderHint(QPainter::SmoothPixmapTransform);
  painter->drawImage(rect, picture);
  painter->setRenderHints(hints);
}
