#pragma once
// A file request that changes the show (a folder made, a record written, a path deleted, moved or
// copied) made as one store of its editor window: the request's one answer goes to its listener
// while the listener's owner lives, and then to the store's ticket (PendingStore), which the
// window counts from the start and whose refusal the window tells, also once the page has gone.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

#include "transport/VSWebDAVListener.h"

class PendingStore;

namespace StoreRequest {

// Sends `request`, handing it the listener to make it with. `target` hears the answer while
// `owner` lives (none: nobody but the ticket hears it); the ticket is answered after it with 0 or
// the error number, its edits not kept (a change made as the user acts keeps nothing for another
// Apply). False, the ticket answered at once as not accepted, when the request did not start.
bool Send(const std::shared_ptr<PendingStore>& ticket, QObject* owner, VSWebDAVListener* target,
          const std::function<bool(VSWebDAVListener* listener)>& request);

}  // namespace StoreRequest
