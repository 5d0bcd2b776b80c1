#pragma once
// A viewer for a page made of outside text (an update notice, a plugin's help, a page's popover).
// Such a page may name pictures, style sheets or pages by a local path ("<img src=/dev/zero>"),
// and a plain QTextBrowser reads them on the interface thread: its document falls back to reading
// the file itself when the browser gives nothing, and the layout's picture handler loads a picture
// straight from its path. This viewer loads nothing at all: every resource comes back empty,
// pictures take no room and draw nothing, and a local page given as its source shows nothing.
// Only the pictures its owner hands it itself (a plugin's own icon, the pictures of a preview)
// show.
#include <QImage>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextObjectInterface>
#include <functional>
#include <memory>
#include <utility>

// The viewer's document, which loads nothing its page names.
class SealedTextDocument : public QTextDocument, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
 public:
  // Gives the picture its owner has for a page's image address; a null picture for any other.
  using Pictures = std::function<QImage(const QUrl& name)>;

  explicit SealedTextDocument(QObject* parent = nullptr);
  // The owner's own pictures, asked only when a picture is drawn, or measured for a page that
  // gives it no size; a picture of a size the page gives takes that room even if it has none.
  void setPictures(Pictures pictures) { mPictures = std::move(pictures); }

  // A copy of a page that loads nothing either, to measure it at another width (a plain
  // document's clone reads the files its page names as soon as it is laid out).
  static std::unique_ptr<SealedTextDocument> Copy(const QTextDocument& page);
  QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                  const QTextFormat& format) override;

 protected:
  QVariant loadResource(int type, const QUrl& name) override;

 private:
  Pictures mPictures;
};

class SealedTextViewer : public QTextBrowser {
  Q_OBJECT
 public:
  explicit SealedTextViewer(QWidget* parent = nullptr);

  QVariant loadResource(int type, const QUrl& name) override;
};
