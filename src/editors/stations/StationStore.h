#pragma once
// The file steps that store a station's edits on the controller, added to a change of the stations
// (StationChange) in the order the controller needs them: a new station (its folders, "station.cfg", its
// first page when it starts paged, its blank layout and its definitions), a changed station
// (its record, the definitions a count change adds or removes, a button station's layouts made
// afresh), paging turned on (the buttons and the layout move into the first page) and a new page.
// A record is stored as it stands when the change starts. The editor appends its own callbacks and
// "LOAD STATIONS" behind these steps.
#include <QList>
#include <QString>
#include <memory>
#include <optional>

class PageResource;
class StationChange;
class StationResource;
class TriggerResource;

namespace StationStore {
// "stations/7/"
QString StationFolder(qint64 station);
// The layout of page n (0: a station without pages) in the station folder: "html/n.layout".
QString LayoutPath(const QString& stationFolder, qint64 page);

// What the earlier creations of a new station left: the number whose folder holds what they made
// (-1: none made anything), and whether the making of that folder went unanswered (then it is the
// station's own only when a listing finds it empty: anything in it is another client's).
struct EarlierCreation {
  qint64 madeUnder = -1;
  bool inDoubt = false;
};

// A new station: the record's number picks its folder (the record's folder is set to it). Sets
// the style's defaults (the viewport of "Custom" is the user's), `hasPages` for the styles that
// start paged and buttons -1 for a touchscreen station; the record is stored as it is when the
// change starts. Answers the folder its buttons live in. `againOverWhatIsThere`: an earlier
// creation of it may have made files (refused half-way, or not answered in time): its folders
// are listed first, and only its record and what is missing are stored (a layout or a definition
// stored since, outside the queue, stays). `earlier`: the folder that earlier creation made, when
// the station was renumbered since: what it left there (any of it, or all when it landed
// unanswered) is moved to the new number first, when the listing finds it. The station's folder
// must be new unless an earlier creation made it: one there already is another client's station,
// made since the stations were listed, and the change fails without storing over it.
QString QueueNewStation(StationChange& queue, const std::shared_ptr<StationResource>& station,
                        bool againOverWhatIsThere = false, EarlierCreation earlier = {});

// Why a stored station cannot become the edited one: a button station's driver cannot be changed
// to a touchscreen's or back. None when it can.
std::optional<QString> ChangeRefusal(const StationResource& stored, const StationResource& edited);

// A stored station changed: its record, the definitions and access files the counts and the web
// access change (the buttons of a paged station in every page of `pages`), and for a button
// station (driver 1) its layouts written afresh, one per page (or "0.layout" without pages). `renumberedFrom` (above -1) moves the folder of that
// number first; the record's folder must already name the new one.
void QueueChangedStation(StationChange& queue, const std::shared_ptr<StationResource>& station,
                         const StationResource& stored, const QList<qint64>& pages, qint64 renumberedFrom = -1);

// Paging turned on: page 1 is made, `hasPages` set and the record stored, the button definitions
// moved into page 1 and the layout moved to page 1's.
void QueueAddPages(StationChange& queue, const std::shared_ptr<StationResource>& station,
                   const QList<std::shared_ptr<TriggerResource>>& buttons);

// A new page numbered `page`: its folder and record, one button per button the station has and
// the station's blank layout. Answers the page record.
std::shared_ptr<PageResource> QueueNewPage(StationChange& queue, const StationResource& station, qint64 page);
}  // namespace StationStore
