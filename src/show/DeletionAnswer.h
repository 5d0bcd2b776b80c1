#pragma once
// What a deletion of a record's file on its way answered, shared with what is asked of its path
// meanwhile (a store behind it, a later deletion's check): both false until the answer comes.
struct DeletionAnswer {
  // It emptied the path.
  bool emptied = false;
  // It went unanswered: it may have emptied the path, or left the file there.
  bool unanswered = false;
};
