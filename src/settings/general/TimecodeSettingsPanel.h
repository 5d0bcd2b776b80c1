#pragma once
// The "Timecode" page of the general settings: whether timecode playback skips events when the
// time jumps forward, by how many seconds ("smpte,skipEnable", "smpte,skipSeconds"), and which
// SMPTE input the controller reads ("smpte,inputSource"). Every change is sent to the controller
// at once as a command line; Revert sends the remembered values.
#include "panels/ApplyRevertDelegate.h"
#include "panels/PageOriginals.h"
#include "panels/VSEditorPanel.h"

class SuperCheckbox;
class SuperPopupMenu;
class SuperTextField;

class TimecodeSettingsPanel : public VSEditorPanel, public ApplyRevertDelegate, public PageOriginals {
  Q_OBJECT
 public:
  explicit TimecodeSettingsPanel(QWidget* parent = nullptr);

  void CopyFromFields(const QVariant& data) override;
  void CopyToFields(const QVariant& data, bool flag) override;
  void DoApply() override {}
  bool TakeCopiedAsOriginals() override;
  void DoRevert() override;

  // Shows the skip option pinned to its range, sends it when `send`, updates touched.
  void SetPlaybackSkip(qint64 enable, qint64 seconds, bool send);
  // Shows the input source pinned to 0-1, sends it when `send`, updates touched.
  void SetInputSource(qint64 source, bool send);

  SuperCheckbox* PlaybackSkipCheckbox() const { return mSkip; }
  SuperTextField* PlaybackSkipField() const { return mSeconds; }
  SuperPopupMenu* InputSourceMenu() const { return mSource; }

 private:
  void UpdateTouched();
  // What the page stores: a stored value its control cannot show is kept while the control
  // still shows what it made of it.
  qint64 skipEnable() const;
  qint64 skipSeconds() const;
  qint64 inputSource() const;

  qint64 mOriginalInputSource = 0;
  qint64 mOriginalSkipEnable = 0;
  qint64 mOriginalSkipSeconds = 0;
  SuperCheckbox* mSkip = nullptr;
  SuperTextField* mSeconds = nullptr;
  SuperPopupMenu* mSource = nullptr;
};
