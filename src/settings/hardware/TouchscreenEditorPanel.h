#pragma once
// The "Display" page of the hardware settings for controllers with the built-in touchscreen
// (group "lcd" of "/show.cfg"): brightness (previewed at once), home screen, three inactivity
// timers, the lock screen with its picture "lock_screen.png", the exit permissions of the lock
// and buttons screens, the permissions and PINs of the five main-menu entries and the four
// rotating header fields. The picture is stored or deleted through the window's file queue ahead
// of "/show.cfg", so that it is on the controller before the controller reloads its settings.
#include <QByteArray>
#include <array>
#include <optional>

#include "SettingsPage.h"
#include "panels/ApplyRevertDelegate.h"
#include "panels/PageOriginals.h"
#include "panels/VSEditorPanel.h"

class CollapseGroup;
class QGridLayout;
class QVBoxLayout;
class QSlider;
class SuperCheckbox;
class SuperPopupMenu;
class SuperTextField;
class VSHeaderButton;
class VSHomeImageWell;

class TouchscreenEditorPanel : public VSEditorPanel,
                               public ApplyRevertDelegate,
                               public SettingsPageCheck,
                               public PageOriginals {
  Q_OBJECT
 public:
  // The picture's file in the show folder.
  static const QString kLockImagePath;

  // The permissions in the order of their rows: the two screens' exits, then the main-menu
  // entries.
  enum Permission { kLockExit, kButtonsExit, kMenuButtons, kMenuMacros, kMenuShows, kMenuUtilities, kMenuSettings };
  static constexpr int kPermissionCount = 7;
  enum Timer { kReturnTimer, kDimTimer, kOffTimer };
  enum Corner { kTopLeft, kTopRight, kBottomLeft, kBottomRight };

  explicit TouchscreenEditorPanel(QWidget* parent = nullptr);

  void CopyFromFields(const QVariant& data) override;
  void CopyToFields(const QVariant& data, bool flag) override;
  void DoApply() override;
  void DoRevert() override;
  bool TakeCopiedAsOriginals() override;
  // Refuses a "Require PIN" without digits, and "User Image" without a picture.
  bool CanApply() override;

  // Clamps to 0-100, shows it in the slider and the field, previews it and re-checks touched.
  void SetBrightness(qint64 percent);

  QSlider* BrightnessSlider() const { return mBrightnessSlider; }
  SuperTextField* BrightnessField() const { return mBrightnessField; }
  SuperPopupMenu* HomeMenu() const { return mHomeMenu; }
  SuperPopupMenu* LockTypeMenu() const { return mLockTypeMenu; }
  VSHomeImageWell* LockImageWell() const { return mLockImageWell; }
  CollapseGroup* LockImageGroup() const { return mLockImageGroup; }
  SuperCheckbox* TimerCheckbox(Timer timer) const { return mTimers.at(timer).box; }
  SuperTextField* TimerField(Timer timer) const { return mTimers.at(timer).field; }
  // The on/off box, the PIN checkmark and the PIN field of a permission.
  SuperCheckbox* PermissionBox(Permission entry) const { return mTrios.at(entry).onOff; }
  SuperCheckbox* PINCheckmark(Permission entry) const { return mTrios.at(entry).pinCheck; }
  SuperTextField* PINField(Permission entry) const { return mTrios.at(entry).pinField; }
  VSHeaderButton* HeaderButton(Corner corner) const { return mHeaders.at(corner).button; }

 protected:
  void Opening() override;

 private:
  struct Trio {
    SuperCheckbox* onOff = nullptr;
    SuperCheckbox* pinCheck = nullptr;
    SuperTextField* pinField = nullptr;
    QString original;
  };
  struct TimerRow {
    SuperCheckbox* box = nullptr;
    SuperTextField* field = nullptr;
    qint64 original = 0;
  };
  struct HeaderRow {
    VSHeaderButton* button = nullptr;
    quint32 original = 0;
  };

  void BuildGeneral(QVBoxLayout* layout);
  void BuildLockScreen(QVBoxLayout* layout);
  void BuildPermissions(QVBoxLayout* layout);
  void BuildHeaders(QVBoxLayout* layout);
  // The controls of one permission in columns 1-3 of `row`.
  void AddTrio(QGridLayout* grid, int row, Permission entry, const QString& onText, const QString& pinText,
               const QString& name);

  // Fills every control from the reference values.
  void PopulateUI();
  void CheckTouched();
  void PermUISet(const QString& value, const Trio& trio);
  // The stored text of a trio: "*" off, "" on without PIN, the digits; none for a "Require PIN"
  // without digits, which differs from every stored value and cannot be applied.
  static std::optional<QString> PermUIGet(const Trio& trio);
  qint64 TimerValue(const TimerRow& timer) const;
  // The menus' values: a stored value without a row is kept until the user chooses one.
  qint64 homeScreen() const;
  qint64 lockScreenType() const;
  // The level the slider stands for: the stored level while it still shows the stored level's
  // percentage.
  qint64 BrightnessLevel() const;
  void ShowDefaultLockImage();
  void LoadLockImage();
  void LockImageLoaded(const QByteArray& data, qint64 result);

  // The reference values: as last loaded or applied.
  qint64 mOriginalLevel = 255;
  qint64 mOriginalBrightness = 100;
  qint64 mOriginalHomeScreen = 0;
  qint64 mOriginalLockScreenType = 0;
  QByteArray mOriginalSplashImage;

  QSlider* mBrightnessSlider = nullptr;
  SuperTextField* mBrightnessField = nullptr;
  SuperPopupMenu* mHomeMenu = nullptr;
  SuperPopupMenu* mLockTypeMenu = nullptr;
  VSHomeImageWell* mLockImageWell = nullptr;
  CollapseGroup* mLockImageGroup = nullptr;
  std::array<TimerRow, 3> mTimers{};
  std::array<Trio, kPermissionCount> mTrios{};
  std::array<HeaderRow, 4> mHeaders{};
};
