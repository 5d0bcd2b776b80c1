#pragma once
// The well that shows, and lets the user replace, the lock-screen picture of the controller's
// built-in touchscreen (exactly 480 x 128 pixels). A PNG or JPEG file dropped on it, or chosen
// after a click, is checked for that size and taken pixel for pixel; UserChanged follows. The
// owner moves pictures in and out as PNG data (rawData), which is byte-stable: the data read
// back from a picture that was set from such data is the same bytes, so comparing bytes tells
// whether the user changed the picture.
#include <QImage>
#include <QWidget>
#include <functional>

class VSHomeImageWell : public QWidget {
  Q_OBJECT
 public:
  static constexpr int kWidth = 480;
  static constexpr int kHeight = 128;

  explicit VSHomeImageWell(QWidget* parent = nullptr);

  // The picture; a null image when there is none. Setting checks nothing and raises nothing.
  QImage p() const { return mPicture; }
  void setP(const QImage& picture);
  // The picture as PNG data; empty when there is none. Setting decodes any picture format (data
  // that is no picture, or empty data, leaves the well empty) and raises nothing.
  QByteArray rawData() const;
  void setRawData(const QByteArray& data);

  // Reads the file and, when it is a 480 x 128 picture, makes it the picture and raises
  // UserChanged. A picture of another size is refused with a message; a file that is no
  // picture is ignored.
  void ImportImage(const QString& file);

  // The file chooser: answers the chosen file, or an empty text when the user cancelled.
  // Unset, the platform's dialog asks for a JPEG or PNG file to import.
  std::function<QString()> ChooseFile;

 signals:
  void UserChanged();

 protected:
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage mPicture;
};
