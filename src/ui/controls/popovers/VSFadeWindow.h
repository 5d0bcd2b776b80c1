#pragma once
// The fade-times popover of a cue: the delay and the fade time of the rising and of the falling
// channels in four number fields. Every change of a value reports all four at once
// (ChangeFadeTimes); the popover has no buttons and closes when the user clicks elsewhere.
#include "ShowValueNotations.h"
#include "popovers/Popover.h"

class SuperTextField;

class VSFadeWindow : public Popover {
  Q_OBJECT
 public:
  // Placed below the anchor and filled with the values; not shown yet. The owner connects
  // ChangeFadeTimes afterwards, so filling the fields reports nothing.
  VSFadeWindow(QWidget* anchor, const ResourceExtensions::FadeTimes& fadeTimes);

  // Writes the four values into the fields, then takes them as the values last reported.
  void SetFadeTimes(const ResourceExtensions::FadeTimes& fadeTimes);
  // The values the fields spell; an empty field or a lone point reads as 0.
  ResourceExtensions::FadeTimes GetFadeTimes() const;
  // Reports the fields' values when they differ from the last reported ones.
  void UpdateFadeTimes();

  SuperTextField* UpDelayField() const { return mUpDelayField; }
  SuperTextField* UpTimeField() const { return mUpTimeField; }
  SuperTextField* DownDelayField() const { return mDownDelayField; }
  SuperTextField* DownTimeField() const { return mDownTimeField; }

 signals:
  void ChangeFadeTimes(VSFadeWindow* popover, const ResourceExtensions::FadeTimes& fadeTimes);

 private:
  SuperTextField* AddField();

  ResourceExtensions::FadeTimes mFadeTimes;
  SuperTextField* mUpDelayField = nullptr;
  SuperTextField* mUpTimeField = nullptr;
  SuperTextField* mDownDelayField = nullptr;
  SuperTextField* mDownTimeField = nullptr;
};
