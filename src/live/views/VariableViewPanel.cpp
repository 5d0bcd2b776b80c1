#include "VariableViewPanel.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>

#include "ColorExtensions.h"
#include "base/SuperListBox.h"
#include "live/LiveRecords.h"
#include "records/VariableReply.h"

VariableViewPanel::VariableViewPanel(QWidget* parent) : LiveViewPanel("VariableViewPanel", parent) {
  auto* layout = new QGridLayout(this);
  layout->setContentsMargins(12, 8, 12, 12);
  layout->addWidget(Heading(QStringLiteral("User Variables"), this, QStringLiteral("status-variables")), 0, 0);
  auto* wheel = new QProgressBar(this);
  wheel->setRange(0, 0);
  wheel->setTextVisible(false);
  wheel->setMaximumWidth(60);
  wheel->setVisible(false);
  mLoadIndicator = wheel;
  layout->addWidget(wheel, 0, 1, Qt::AlignRight);

  mTable = new SuperListBox(this);
  mTable->setHeaderLabels({QStringLiteral("Variable"), QStringLiteral("Current Value")});
  mTable->setHeaderHidden(false);
  mTable->SetColumnWidths(QStringLiteral("33%"));
  mTable->setSelectionMode(QAbstractItemView::SingleSelection);
  mTable->setEmptyText(QStringLiteral("No variables yet: they appear when the controller announces a change."));
  // The header does not sort: the table is always in ascending order of names.
  mTable->header()->setSectionsClickable(false);
  mTable->setSortingEnabled(false);
  mTable->PaintCellBackground = [this](QPainter& g, qint64 row, qint64) {
    if (row >= mTable->RowCount() || mTable->RowSelected(row)) return false;
    if (mTable->RowTag(row).toInt() != 1) return false;
    // Non-volatile: a quarter-strength green wash over the list's own background.
    QColor tint = ColorExtensions::UIColor(38);
    tint.setAlpha(64);
    const QRect cell = g.clipBoundingRect().toRect();
    g.fillRect(cell, mTable->palette().color(QPalette::Base));
    g.fillRect(cell, tint);
    return true;
  };
  layout->addWidget(mTable, 1, 0, 1, 2);
  layout->setRowStretch(1, 1);
  mLeftOut = new QLabel(this);
  mLeftOut->setTextFormat(Qt::PlainText);
  mLeftOut->setWordWrap(true);
  mLeftOut->setVisible(false);
  layout->addWidget(mLeftOut, 2, 0, 1, 2);
  layout->setColumnStretch(0, 1);
}

void VariableViewPanel::ActivatePanel() { Subscribe({LiveRecords::kVARC}); }

void VariableViewPanel::DeactivatePanel() { Unsubscribe(); }

void VariableViewPanel::Record(quint32, const QByteArray&) { RequestVariables(); }

void VariableViewPanel::RequestVariables() {
  if (!holdsControls()) return;
  if (mOutstanding) {
    mAskAgain = true;
    return;
  }
  Vestro* controller = device();
  if (!controller) return;
  mLoadIndicator->setVisible(true);
  mOutstanding = controller->RequestVariables(this, QVariant());
}

void VariableViewPanel::Reply(const QByteArray& text, qint64 errorCode) {
  mOutstanding = false;
  if (errorCode == 0) {
    PopulateVariableTable(text);
    mLoadIndicator->setVisible(false);
  }
  if (std::exchange(mAskAgain, false)) RequestVariables();
}

void VariableViewPanel::PopulateVariableTable(const QByteArray& body) {
  VariableReplyRows read = VariableReply::Read(body);
  QList<VariableReplyRow>& rows = read.rows;
  std::stable_sort(rows.begin(), rows.end(), [](const VariableReplyRow& a, const VariableReplyRow& b) {
    return a.name.localeAwareCompare(b.name) < 0;
  });
  mTable->DeleteAllRows();
  for (const VariableReplyRow& row : rows) {
    mTable->AddRow({row.name, row.value});
    const qint64 index = mTable->RowCount() - 1;
    mTable->SetRowTag(index, row.nonVolatile ? 1 : 0);
    if (row.nonVolatile) {
      QFont bold = mTable->font();
      bold.setBold(true);
      mTable->SetCellValue(index, 0, Qt::FontRole, bold);
    }
  }
  QStringList notes;
  if (read.omitted > 0)
    notes << (read.omitted == 1 ? QStringLiteral("1 more variable is not shown.")
                                : QStringLiteral("%1 more variables are not shown.").arg(read.omitted));
  if (read.shortened)
    notes << QStringLiteral("Names and values longer than %1 bytes are shortened.")
                 .arg(VariableReplyRows::kMaximumTextLength);
  mLeftOut->setText(notes.join(QLatin1Char(' ')));
  mLeftOut->setVisible(!notes.isEmpty());
}
