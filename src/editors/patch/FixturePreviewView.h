#pragma once
// The viewer of the add-fixture dialog's preview pages. Its pictures come from the dialog, never
// from a path or the network, and are asked for only when they are painted: a picture is laid out
// at the size its page gives, so a grid of hundreds of fixtures reads only the pictures in view.
#include <QTextBrowser>
#include <QTextObjectInterface>
#include <functional>

class FixturePreviewView : public QTextBrowser, public QTextObjectInterface {
  Q_OBJECT
  Q_INTERFACES(QTextObjectInterface)
 public:
  // The source gives the picture at a page's image address; a null picture for an unknown one.
  explicit FixturePreviewView(std::function<QImage(const QString&)> pictures, QWidget* parent = nullptr);

  QVariant loadResource(int type, const QUrl& name) override;
  QSizeF intrinsicSize(QTextDocument* document, int position, const QTextFormat& format) override;
  void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* document, int position,
                  const QTextFormat& format) override;

 private:
  std::function<QImage(const QString&)> mPictures;
};
