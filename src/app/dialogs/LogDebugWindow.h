#pragma once
// Chooses which categories of debug messages a controller writes into its system log: ten check
// boxes ticked from the controller's debug-flag word; OK sends the ticked mask as one command.
// Alt-clicking a box sets all ten to its new state. One dialog at a time (Shared()).
#include <QDialog>
#include <QList>
#include <QPointer>

class QLabel;
class SuperCheckbox;
class SuperPushButton;
class Vestro;

class LogDebugWindow : public QDialog {
  Q_OBJECT

 public:
  struct Category {
    const char* name;
    const char* caption;
    const char* explanation;
    qint64 bit;
  };
  // The ten categories in their order on screen.
  static const QList<Category>& Categories();

  // The open dialog, or a new one.
  static LogDebugWindow* Shared();

  // The mask of the ticked boxes; writing ticks the boxes of the mask's lower ten bits.
  qint64 debugFlags() const;
  void setDebugFlags(qint64 flags);

  QPointer<Vestro> vestro;
  QList<SuperCheckbox*> Checkboxes;  // screen order
  QList<QLabel*> Labels;
  QLabel* TitleLabel = nullptr;
  SuperPushButton* CancelButton = nullptr;
  SuperPushButton* OKButton = nullptr;

 protected:
  void changeEvent(QEvent* event) override;

 private:
  explicit LogDebugWindow(QWidget* parent = nullptr);
  void SetCheckboxes(bool state);
  void OKButton_Pressed();
};
