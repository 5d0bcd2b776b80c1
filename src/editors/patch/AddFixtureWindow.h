#pragma once
// The add-fixture dialog: the fixture library as a manufacturer, fixture and mode tree (each
// manufacturer's fixtures filled in when it is opened), the starting fixture number and channel,
// how many fixtures to add and how their start channels are spaced. Add (or a double click on
// a mode) raises AddFixture with the values and closes the dialog.
#include <QDialog>
#include <QHash>
#include <QImage>
#include <map>

#include "FixturePreview.h"
#include "fixtures/FixtureLibrary.h"

class AvailableFixtureDefinition;
class DMXMode;
class QTextBrowser;
class FixtureLibrary;
class QComboBox;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

class AddFixtureWindow : public QDialog {
  Q_OBJECT
 public:
  AddFixtureWindow(FixtureLibrary& library, qint64 startingFixture, qint64 startingChannel, quint32 modeUUID,
                   QWidget* parent = nullptr);

  // For a chooser of a fixture type only: the numbering fields are hidden.
  void SetModeOnly();

  QTreeWidget* FixtureTree() const { return mTree; }
  QSpinBox* FixtureField() const { return mFixture; }
  QSpinBox* ChannelField() const { return mChannel; }
  QSpinBox* CountField() const { return mCount; }
  QComboBox* SpacingMenu() const { return mSpacing; }
  QSpinBox* SpacingField() const { return mSpacingN; }
  QPushButton* AddButton() const;
  QLineEdit* SearchField() const { return mSearch; }
  // The mode of the selected row; null for a manufacturer or fixture row.
  const DMXMode* SelectedMode() const;
  // Selects the mode with that uuid, opening its manufacturer and fixture.
  bool SelectMode(quint32 uuid);
  // Selects the n-th fixture (from 0, in list order) of the manufacturer, as a grid link does.
  bool SelectFixture(const QString& manufacturer, int n);
  QTextBrowser* PreviewView() const { return mPreview; }
  QLabel* DetailsLabel() const { return mDetails; }
  // What the details line says while the library has no definitions: how to add some.
  static QString EmptyLibraryText();
  // Raises AddFixture when a mode is selected, then closes.
  void Add();

 signals:
  void AddFixture(const DMXMode* mode, qint64 fixture, qint64 channel, qint64 count, qint64 step);

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void DisplayPreview();
  // The definition's thumbnail in the preview; an empty address when it has none or it cannot be read.
  FixturePreview::Picture Thumbnail(const AvailableFixtureDefinition* definition);
  // The picture at an address of the preview, read on first use; null for an unknown address.
  QImage PreviewPicture(const QString& address);
  // Names in list order: letter case ignored first, so that "beam" and "Beam" stand together yet
  // stay two rows.
  struct ListOrder {
    bool operator()(const QString& a, const QString& b) const;
  };
  // Definitions of one manufacturer and name make one fixture row: their modes by name, a later
  // definition's mode replacing an earlier one of the same name.
  struct ListedFixture {
    std::map<QString, const DMXMode*, ListOrder> modes;
    const AvailableFixtureDefinition* latest = nullptr;  // the last definition of the row, in library order
    // What the row's preview shows: the definition of its first mode; the latest one without modes.
    const AvailableFixtureDefinition* Definition() const;
  };
  struct ListedManufacturer {
    QString name;  // as written first
    std::map<QString, ListedFixture, ListOrder> fixtures;
  };
  const ListedFixture* FixtureOfRow(const QTreeWidgetItem* item) const;
  void Fill();
  void FillManufacturer(QTreeWidgetItem* item);
  void UpdateState();
  void Filter(const QString& text);

  FixtureLibrary& mLibrary;
  // The definitions the list shows: its rows point into them, and a reload of the library does
  // not free them before the list is filled again.
  FixtureLibrary::Definitions mListed;
  std::map<QString, ListedManufacturer> mIndex;  // folded manufacturer name → its fixtures, of mListed
  QTreeWidget* mTree = nullptr;
  QLineEdit* mSearch = nullptr;
  QLabel* mDetails = nullptr;
  QSpinBox* mFixture = nullptr;
  QSpinBox* mChannel = nullptr;
  QSpinBox* mCount = nullptr;
  QComboBox* mSpacing = nullptr;
  QSpinBox* mSpacingN = nullptr;
  QDialogButtonBox* mButtons = nullptr;
  QWidget* mPlacement = nullptr;
  QTextBrowser* mPreview = nullptr;
  QString mCurrentManufacturer;
  struct PreviewThumbnail {
    QString file;
    QSize size;      // invalid when the file is no readable picture
    QImage picture;  // null until the viewer first shows it
  };
  QHash<QString, PreviewThumbnail> mThumbnails;  // address in the preview → its picture
};
