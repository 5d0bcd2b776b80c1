#include "CommandSequence.h"

#include "controller/Vestro.h"

namespace {
const QString kCommandSequenceName = QStringLiteral("CommandSequence");
}  // namespace

CommandSequence::CommandSequence(Vestro& vestro) : QObject(&vestro), mVestro(&vestro) {
  setObjectName(kCommandSequenceName);
}

void CommandSequence::Send(Vestro& vestro, const QString& line) {
  auto* sequence = vestro.findChild<CommandSequence*>(kCommandSequenceName, Qt::FindDirectChildrenOnly);
  if (!sequence) sequence = new CommandSequence(vestro);
  sequence->mLines << line;
  sequence->SendNext();
}

void CommandSequence::SendNext() {
  while (!mBusy && !mLines.isEmpty() && mVestro) {
    const QString line = mLines.takeFirst();
    mBusy = true;
    mAnsweredAtOnce = false;
    mHanding = true;
    const bool sent = mVestro->SendTalvic(line, this, QVariant(), -1);
    mHanding = false;
    if (!sent || mAnsweredAtOnce) mBusy = false;
  }
}

void CommandSequence::HTTP_ReceiveResponse(const QByteArray&, qint64, const QVariant&, qint64) {
  // An answer given inside SendTalvic is seen by SendNext itself.
  if (mHanding) {
    mAnsweredAtOnce = true;
    return;
  }
  mBusy = false;
  SendNext();
}
