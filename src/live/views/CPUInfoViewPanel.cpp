#include "CPUInfoViewPanel.h"

#include <QBoxLayout>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QProgressBar>

#include "ColorExtensions.h"
#include "LEDIndicator.h"
#include "ModifierKeyDetector.h"
#include "NumberNotations.h"
#include "base/FlowGrid.h"
#include "catalogue/DeviceExtensions.h"
#include "graphs/BarGraph.h"
#include "live/LiveRecords.h"
#include "records/CPUInfoReading.h"

namespace {
QLabel* CPUValue(const QString& name, QWidget* parent) {
  auto* label = new QLabel(QStringLiteral("-"), parent);
  label->setObjectName(name);
  // The controller's texts (versions) are shown as they are, never read as markup.
  label->setTextFormat(Qt::PlainText);
  QFont bold = label->font();
  bold.setBold(true);
  label->setFont(bold);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
  return label;
}

BarGraph* CPUBar(float yellow, float red, QWidget* parent) {
  auto* bar = new BarGraph(parent);
  bar->levelGreen = 0;
  bar->levelYellow = yellow;
  bar->levelRed = red;
  bar->setMinimumSize(80, 14);
  bar->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  return bar;
}
}  // namespace

CPUInfoViewPanel::CPUInfoViewPanel(QWidget* parent) : LiveViewPanel("CPUInfoViewPanel", parent) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);

  auto* heading = new QHBoxLayout;
  heading->addWidget(Heading(QStringLiteral("CPU Info:"), this, QStringLiteral("status-cpu")));
  heading->addStretch(1);
  auto* wheel = new QProgressBar(this);
  wheel->setRange(0, 0);
  wheel->setTextVisible(false);
  wheel->setMaximumWidth(60);
  wheel->setVisible(false);
  mLoadIndicator = wheel;
  heading->addWidget(wheel);
  layout->addLayout(heading);
  mError = new QLabel(this);
  mError->setTextFormat(Qt::PlainText);
  mError->setWordWrap(true);
  mError->setVisible(false);
  layout->addWidget(mError);

  auto* figures = new QGridLayout;
  int row = 0;
  const auto addRow = [&](const QString& caption, QLabel* value, BarGraph* bar) {
    figures->addWidget(new QLabel(caption, this), row, 0);
    if (bar) {
      figures->addWidget(value, row, 1);
      figures->addWidget(bar, row, 2);
    } else {
      // A value without a bar (the uptime) takes the bar's room too.
      figures->addWidget(value, row, 1, 1, 2);
    }
    ++row;
  };
  mUptime = CPUValue(QStringLiteral("UptimeLabel"), this);
  // Long texts wrap at their blanks on a narrow page.
  mUptime->setWordWrap(true);
  addRow(QStringLiteral("Uptime:"), mUptime, nullptr);
  const char* loadCaptions[3] = {"CPU Load (1 min):", "(5 min):", "(15 min):"};
  for (int n = 0; n < 3; ++n) {
    mLoadLabels[n] = CPUValue(QStringLiteral("LoadLabel%1").arg(n + 1), this);
    mLoadBars[n] = CPUBar(0.6f, 0.85f, this);
    addRow(QLatin1String(loadCaptions[n]), mLoadLabels[n], mLoadBars[n]);
  }
  mMemoryLabel = CPUValue(QStringLiteral("MemoryLabel"), this);
  mMemoryBar = CPUBar(0.6f, 0.85f, this);
  addRow(QStringLiteral("RAM Usage:"), mMemoryLabel, mMemoryBar);
  mTempValue = CPUValue(QStringLiteral("CPUTempValue"), this);
  mTempBar = CPUBar(0.5f, 0.71f, this);
  mTempLabel = new QLabel(QStringLiteral("CPU Temperature:"), this);
  figures->addWidget(mTempLabel, row, 0);
  figures->addWidget(mTempValue, row, 1);
  figures->addWidget(mTempBar, row, 2);
  ShowTemperature(false);
  figures->setColumnStretch(1, 1);
  figures->setColumnStretch(2, 2);
  layout->addLayout(figures);

  // The three sections in the design's order: figures, processes, versions. Each grid puts as
  // many of its cells a row as the page's width holds, so a narrow page never scrolls sideways.
  constexpr int kCPUCellGap = 18;
  layout->addWidget(Heading(QStringLiteral("Process Status:"), this));
  auto* processes = new FlowGrid(2, 3, kCPUCellGap, this);
  processes->setObjectName(QStringLiteral("ProcessGrid"));
  processes->grid()->setContentsMargins(12, 0, 0, 0);
  const StatusReading noRecord;
  for (int i = 0; i < StatusReading::kProcessCount; ++i) {
    mLights[i] = Lamp(processes);
    mLights[i]->onColor = ProcessLightColor(std::nullopt);
    mProcessLabels[i] = new QLabel(noRecord.Caption(i), processes);
  }
  // Row by row as the design places them; the rows are numbered by their process's bit.
  for (int i : {0, 5, 3, 1, 8, 11, 4, 10, 12, 7, 2, 9, 6}) processes->AddCell({mLights[i], mProcessLabels[i]});
  layout->addWidget(processes);

  layout->addWidget(Heading(QStringLiteral("Additonal Information:"), this));
  auto* versions = new FlowGrid(2, 2, kCPUCellGap, this);
  versions->setObjectName(QStringLiteral("VersionGrid"));
  versions->grid()->setContentsMargins(12, 0, 0, 0);
  // Row by row, the left pair first: caption, the value's name, the value.
  const struct {
    const char* caption;
    const char* name;
    QLabel** value;
  } values[] = {
      {"Studio Application:", "VersionStudioValue", &mStudio}, {"Model Identifier:", "ModelValue", &mModel},
      {"System Firmware:", "VersionSystemValue", &mSystem},    {"Hardware Revision:", "RevisionValue", &mRevision},
      {"Core Image:", "CoreVersionValue", &mCore},             {"CPU Type:", "CPUCoresValue", &mCores},
      {"WebLib Version:", "WebLibValue", &mWebLib},            {"CPU Frequency:", "CPUSpeedValue", &mSpeed},
      {"IOP Firmware:", "VersionIOPValue", &mIOP},             {"IOP Frequency:", "IOPSpeedValue", &mIOPSpeed},
  };
  for (const auto& value : values) {
    *value.value = CPUValue(QLatin1String(value.name), versions);
    (*value.value)->setWordWrap(true);
    versions->AddCell({new QLabel(QLatin1String(value.caption), versions), *value.value});
  }
  layout->addWidget(versions);
  layout->addStretch(1);

  mKeys = new ModifierKeyDetector(this);
  connect(mKeys, &ModifierKeyDetector::OptionDown, this, [this] {
    const bool generation3 = DeviceExtensions::IsVestro3(mBoardID);
    for (int i = 0; i < StatusReading::kProcessCount; ++i) {
      mProcessLabels[i]->setToolTip(mProcessLabels[i]->text());
      mProcessLabels[i]->setText(StatusReading::ProcessName(i, generation3));
    }
  });
  connect(mKeys, &ModifierKeyDetector::OptionUp, this, [this] {
    for (QLabel* label : mProcessLabels) {
      label->setText(label->toolTip());
      label->setToolTip(QString());
    }
  });

  mTimer.setInterval(kPollMs);
  connect(&mTimer, &QTimer::timeout, this, &CPUInfoViewPanel::Poll);
}

QLabel* CPUInfoViewPanel::ValueLabel(const QString& name) const { return findChild<QLabel*>(name); }

void CPUInfoViewPanel::ShowTemperature(bool shown) {
  mTempLabel->setVisible(shown);
  mTempValue->setVisible(shown);
  mTempBar->setVisible(shown);
}

void CPUInfoViewPanel::ActivatePanel() {
  Subscribe({LiveRecords::kSTAT});
  mTimer.start();
  Poll();
  mStudio->setText(QCoreApplication::applicationVersion());
  if (Vestro* controller = device()) mSystem->setText(controller->firmware);
}

void CPUInfoViewPanel::DeactivatePanel() {
  Unsubscribe();
  mTimer.stop();
}

void CPUInfoViewPanel::Poll() {
  if (!holdsControls() || !device()) return;
  mLoadIndicator->setVisible(true);
  device()->RequestCPUInfo(this, 0);
}

void CPUInfoViewPanel::Reply(const QByteArray& text, qint64 errorCode) {
  if (errorCode != 0) return;
  const CPUInfoReading reading = CPUInfoReading::Read(text);
  mLoadIndicator->setVisible(false);
  mError->setVisible(reading.outcome == CPUInfoReading::Outcome::Short);
  mError->setText(reading.error);
  if (reading.outcome == CPUInfoReading::Outcome::Short) {
    QPalette palette = mError->palette();
    palette.setColor(QPalette::WindowText, ColorExtensions::Legible(QColor(0xE00000), palette.color(QPalette::Window)));
    mError->setPalette(palette);
    return;
  }
  mUptime->setText(reading.uptime);
  for (int n = 0; n < 3; ++n) {
    mLoadLabels[n]->setText(reading.loads[n].text);
    mLoadBars[n]->setValue(float(reading.loads[n].bar));
  }
  mMemoryLabel->setText(reading.memory.text);
  mMemoryBar->setValue(float(reading.memory.bar));
  ShowTemperature(reading.temperature.has_value());
  if (reading.outcome == CPUInfoReading::Outcome::ServerError) return;
  if (reading.temperature) {
    mTempBar->levelYellow = float(reading.temperature->yellowLevel);
    mTempValue->setText(reading.temperature->text);
    mTempBar->setValue(float(reading.temperature->bar));
  }
  mCores->setText(reading.cores);
  mSpeed->setText(reading.speed);
  mIOP->setText(reading.iopFirmware);
  mIOPSpeed->setText(reading.iopSpeed);
  mCore->setText(reading.coreVersion);
  mWebLib->setText(reading.webLibVersion);
  if (Vestro* controller = device()) {
    mModel->setText(DeviceExtensions::GetModelFromID(controller->model) + QStringLiteral(" (") +
                    StringConversions::Hex16(quint16(controller->model)) + QLatin1Char(')'));
    mRevision->setText(DeviceExtensions::GetRevisionFromID(controller->model));
  }
}

void CPUInfoViewPanel::Record(quint32, const QByteArray& data) {
  const std::optional<StatusReading> status = StatusReading::Read(data);
  if (!status) return;
  mBoardID = status->boardID;
  // Every record renames the two rows whose process differs by generation, Alt held or not.
  for (int row : {2, 3}) mProcessLabels[row]->setText(status->Caption(row));
  mProcessLabels[6]->setVisible(!status->generation3());
  const auto lights = status->Lights();
  for (int row = 0; row < StatusReading::kProcessCount; ++row) {
    if (!lights[row]) {
      mLights[row]->setVisible(false);
      mProcessLabels[row]->setVisible(false);
      continue;
    }
    mLights[row]->onColor = ProcessLightColor(lights[row]);
  }
}
