#pragma once
// The DMX section of the show editor window: "/show.cfg" loaded into one tree that the pages on
// its right edit in place, chosen in the list on its left (Resources, Universe Patch, Fixture
// Patch and one item per playback). Its Apply stores the file and has the controller reload it;
// Revert returns to the text last loaded or stored. The item chosen last is kept in the window,
// so that the same page opens again, and the Universe Patch item carries a warning bullet while
// the applied universes use more channels than the show allocates.
#include <QPointer>
#include <functional>

#include "editor/ObserverList.h"
#include "panels/VSConfigEditorPanel.h"

class EditorPanelScrollContainer;
class EditorWindow;
class HelpRegionControl;
class QLabel;
class ShowEditorWindow;
class SuperListBox;
class SuperPushButton;

class DMXEditorPanel : public VSConfigEditorPanel, public WarningsChangedObserver {
  Q_OBJECT
 public:
  // Registers the section with the show editor window. Called at start-up.
  static void Register();
  // What makes the Fixture Patch page; the fixture patch editor registers it. Until then the
  // item shows that the page is not available yet. An empty maker removes it.
  using FixturePatchMaker = std::function<VSEditorPanel*(EditorWindow* window)>;
  static void SetFixturePatchMaker(FixturePatchMaker maker);

  explicit DMXEditorPanel(QWidget* parent = nullptr);
  ~DMXEditorPanel() override;

  // The items as the list numbers them: section 0 Setup, section 1 the playbacks.
  static constexpr qint64 kSetupSection = 0;
  static constexpr qint64 kPlaybackSection = 1;
  static constexpr qint64 kResourcesItem = 0;
  static constexpr qint64 kUniversePatchItem = 1;
  static constexpr qint64 kFixturePatchItem = 2;

  void ApplyChanges() override;
  void CopyFromFields(const QVariant& data) override;
  void CopyToFields(const QVariant& data, bool flag) override;
  void WarningsChanged(quint32 flags) override;

  // Opens the page of (section, item); any other pair closes the page shown.
  void SelectItem(qint64 section, qint64 item);

  SuperPushButton* ApplyButton() const { return mApplyButton; }
  SuperPushButton* RevertButton() const { return mRevertButton; }
  SuperListBox* UniverseListBox() const { return mList; }
  EditorPanelScrollContainer* ScrollView() const { return mScrollView; }
  // The page shown; none when none is.
  VSEditorPanel* currentPage() const { return mPanel; }
  bool channelWarning() const { return mChannelWarning; }

 protected:
  void PanelDidBecomeActive() override;
  void PanelWillBecomeInactive() override;
  void TouchedChanged(bool touched) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void CreateControls();
  ShowEditorWindow* window() const;
  void BuildSourceList();
  void UniverseListBox_UserChanged();
  void RevertButton_Pressed();
  void AdjustLayout();
  void SelectLaterCallback();

  QPointer<VSEditorPanel> mPanel;
  bool mResizePanel = false;
  bool mChannelWarning = false;
  bool mObserving = false;
  qint64 mSelectLaterSection = -1;
  qint64 mSelectLaterItem = -1;

  SuperListBox* mList = nullptr;
  EditorPanelScrollContainer* mScrollView = nullptr;
  SuperPushButton* mApplyButton = nullptr;
  SuperPushButton* mRevertButton = nullptr;
  QLabel* mTitleLabel = nullptr;
  HelpRegionControl* mTitleHelpRegion = nullptr;
};
