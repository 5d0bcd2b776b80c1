#pragma once
// The options of a port that can carry DMX, a station bus or RS-485: its function ("direction":
// Off, DMX Input, DMX Output, Station Bus, RS-485 Serial) and the one setting that belongs to it
// (universe, output rate, hub ID or serial port), each row shown only for its function. The
// port's type code, given as the user data, chooses the heading and the functions offered.
#include <QList>

#include "PortFunctionOptionsWindow.h"

class QLabel;
class SuperPopupMenu;

class DMXOptionsWindow : public PortFunctionOptionsWindow {
  Q_OBJECT
 public:
  // userData: the port's type code (an integer).
  DMXOptionsWindow(QWidget* anchor, std::shared_ptr<LibConfig::Config> config, const QString& path, Vestro* vestro,
                   SuperDelegate* delegate, const QVariant& userData);

  SuperPopupMenu* DirectionMenu() const { return mDirectionMenu; }
  SuperPopupMenu* UniverseMenu() const { return mUniverseMenu; }
  SuperPopupMenu* RateMenu() const { return mRateMenu; }
  SuperPopupMenu* HubIDMenu() const { return mHubIDMenu; }
  SuperPopupMenu* PortMenu() const { return mPortMenu; }
  // The rows shown under the function row, top to bottom: "Universe", "Rate", "Hub ID", "Port".
  QStringList ShownRows() const;

  // Sets every control from the configuration and sends "DATA_CHANGED".
  void PopulateUIFromConfig();

 protected:
  void Opening() override;

 private:
  struct Row {
    QString name;
    QWidget* label = nullptr;
    SuperPopupMenu* menu = nullptr;
  };
  SuperPopupMenu* AddRow(const QString& name, const QString& caption, int menuWidth);
  void SetRowShown(const QString& name, bool shown);
  void DirectionMenu_UserChanged();
  void ChoiceMenu_UserChanged(SuperPopupMenu* menu, const char* key);

  SuperPopupMenu* mDirectionMenu = nullptr;
  SuperPopupMenu* mUniverseMenu = nullptr;
  SuperPopupMenu* mRateMenu = nullptr;
  SuperPopupMenu* mHubIDMenu = nullptr;
  SuperPopupMenu* mPortMenu = nullptr;
  QList<Row> mRows;
  QString mUniverseItems;
};
