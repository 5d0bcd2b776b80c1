#include "DMXSettingsEditorPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "panels/PanelTitle.h"
#include "DMXKeys.h"
#include "graphs/BarGraph.h"
#include "panels/VSConfigEditorPanel.h"

namespace {
QLabel* BoldLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  return label;
}

BarGraphControl* AllocationBar(QWidget* parent) {
  auto* bar = new BarGraphControl(parent);
  bar->segments = DMXKeys::kBudget;
  bar->setMinimumSize(200, 48);
  bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return bar;
}
}  // namespace

DMXSettingsEditorPanel::DMXSettingsEditorPanel(QWidget* parent) : VSEditorPanel(parent) {
  resize(420, 344);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->setSpacing(4);

  PanelTitle::Add(layout, this, QStringLiteral("Channels & Playback Faders"), QStringLiteral("dmx-resources"));
  layout->addSpacing(8);

  auto* description =
      new QLabel(QStringLiteral("Set the number of DMX Channels and Playback Faders available to your project.  "
                                "Adding more of one reduces the possible amount of the other."),
                 this);
  description->setWordWrap(true);
  layout->addWidget(description);
  layout->addSpacing(8);

  auto* channelsRow = new QHBoxLayout();
  channelsRow->addWidget(BoldLabel(QStringLiteral("Channels (x512)"), this));
  channelsRow->addStretch(1);
  mChannelsLabel = new QLabel(QStringLiteral("(n channels)"), this);
  QFont italic = mChannelsLabel->font();
  italic.setItalic(true);
  mChannelsLabel->setFont(italic);
  mChannelsLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  channelsRow->addWidget(mChannelsLabel);
  layout->addLayout(channelsRow);
  mUniversesGraph = AllocationBar(this);
  mUniversesGraph->setObjectName(QStringLiteral("UniversesGraph"));
  layout->addWidget(mUniversesGraph);
  layout->addSpacing(4);
  layout->addWidget(BoldLabel(QStringLiteral("Playback Faders"), this));
  mPlaybacksGraph = AllocationBar(this);
  mPlaybacksGraph->setObjectName(QStringLiteral("PlaybacksGraph"));
  layout->addWidget(mPlaybacksGraph);
  layout->addStretch(1);

  connect(mUniversesGraph, &BarGraphControl::ValueChanged, this, &DMXSettingsEditorPanel::UniversesGraph_ValueChanged);
  connect(mPlaybacksGraph, &BarGraphControl::ValueChanged, this, &DMXSettingsEditorPanel::PlaybacksGraph_ValueChanged);
  connect(mUniversesGraph, &BarGraphControl::UserChanged, this, &DMXSettingsEditorPanel::UpdateConfigFromControlValues);
  connect(mPlaybacksGraph, &BarGraphControl::UserChanged, this, &DMXSettingsEditorPanel::UpdateConfigFromControlValues);
}

ShowConfig* DMXSettingsEditorPanel::Tree() const {
  auto* container = dynamic_cast<VSConfigEditorPanel*>(parentPanel);
  return container ? container->config.get() : nullptr;
}

void DMXSettingsEditorPanel::CopyToFields(const QVariant&, bool) {
  ShowConfig* tree = Tree();
  if (!tree) return;
  mUniversesGraph->setLimitIndex(DMXKeys::kBudget);
  mPlaybacksGraph->setLimitIndex(DMXKeys::kBudget);
  const qint64 channelCount = DMXKeys::ChannelCount(*tree);
  const qint64 playbackCount = DMXKeys::PlaybackCount(*tree);
  // Each bar caps the other once set, whether or not its value changed. Whole blocks, truncated
  // toward zero: 1000 channels show the first segment; a show that sets no allocation shows none.
  mUniversesGraph->setValue(qint64(double(channelCount) / 512.0 - 1.0));
  UniversesGraph_ValueChanged();
  // The channels were set first, so they win when the stored pair exceeds the budget. A show
  // without playbacks shows none.
  mPlaybacksGraph->setValue(playbackCount - 1);
  PlaybacksGraph_ValueChanged();
}

qint64 DMXSettingsEditorPanel::Taken(const BarGraphControl* bar) {
  // A count the show does not set takes no more of the budget than the least it can be set to.
  return std::max<qint64>(bar->value(), 0) + 1;
}

void DMXSettingsEditorPanel::UniversesGraph_ValueChanged() {
  mPlaybacksGraph->setLimitIndex(DMXKeys::BudgetCap(Taken(mUniversesGraph)) - 1);
  UpdateChannelsLabel();
}

void DMXSettingsEditorPanel::PlaybacksGraph_ValueChanged() {
  mUniversesGraph->setLimitIndex(DMXKeys::BudgetCap(Taken(mPlaybacksGraph)) - 1);
}

void DMXSettingsEditorPanel::UpdateChannelsLabel() {
  // A show that stores no channel count has no allocation to show until the user sets one.
  const ShowConfig* tree = Tree();
  if (tree && DMXKeys::ChannelCount(*tree) < 0) {
    mChannelsLabel->setText(QStringLiteral("(not set)"));
    return;
  }
  mChannelsLabel->setText(QStringLiteral("(%1 channels)").arg((mUniversesGraph->value() + 1) * 512));
}

void DMXSettingsEditorPanel::UpdateConfigFromControlValues() {
  ShowConfig* tree = Tree();
  if (!tree) return;
  // An allocation is stored whole: the count the show did not set takes its least, and shows it.
  for (BarGraphControl* bar : {mUniversesGraph, mPlaybacksGraph})
    if (bar->value() < 0) bar->setValue(0);
  DMXKeys::SetAllocation(*tree, Taken(mUniversesGraph), Taken(mPlaybacksGraph));
  UpdateChannelsLabel();
  parentPanel->setTouched(true);
}
