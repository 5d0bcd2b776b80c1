#pragma once
// The viewport chooser: a table of common display aspects with their devices, a suggested
// viewport and native resolutions, shown in landscape or portrait, the aspect as a ratio or a
// decimal number, narrowed by a search text. Choosing a row hands its viewport width and height
// to the opener (SetViewport) and closes the dialog; the two display options are remembered
// ("ViewportChooserPortrait", "ViewportChooserFraction") only when a row is chosen.
#include <QDialog>
#include <QStringList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class SuperListBox;
class SuperRadioButton;

class ViewportChooserWindow : public QDialog {
  Q_OBJECT
 public:
  explicit ViewportChooserWindow(QWidget* parent = nullptr);

  SuperListBox* List = nullptr;
  SuperRadioButton* OrientationLandscapeOption = nullptr;
  SuperRadioButton* OrientationPortraitOption = nullptr;
  SuperRadioButton* AspectRatioOption = nullptr;
  SuperRadioButton* AspectFractionOption = nullptr;
  QLineEdit* FilterField = nullptr;
  QPushButton* CancelButton = nullptr;
  QPushButton* ChooseButton = nullptr;

  bool landscapeOrientation() const { return mLandscapeOrientation; }
  bool ratioOption() const { return mRatioOption; }

  // Hands the selected row's viewport over (when it has one) and closes; nothing without a row.
  void DoChoose();
  void FilterRows(const QString& search);

 signals:
  void SetViewport(int width, int height);

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  // The columns' shares of the list's width; the viewport column is never narrower than its
  // widest text in its bold font.
  void FitColumns();
  void SwapOrientation();
  void EnableChooseButton();
  void RememberPreferences();

  QLabel* mHeading = nullptr;
  QGroupBox* mOrientationGroup = nullptr;
  QGroupBox* mAspectGroup = nullptr;
  QLabel* mFilterLabel = nullptr;
  QStringList mRowData;
  bool mLandscapeOrientation = true;
  bool mRatioOption = true;
};
