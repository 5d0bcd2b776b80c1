#pragma once
// A page shown in a configuration section that tells its edits by comparing its fields with
// originals of its own. Once the section has copied the fields into its tree for a store, what
// was copied is what the controller is about to hold: the page takes it as its originals, so that
// a value typed back to the one loaded earlier is an edit again.
class PageOriginals {
 public:
  virtual ~PageOriginals() = default;
  // Right after the page's CopyFromFields: takes what it copied as its originals. False when a
  // value the fields show was not copied; the section then stays touched.
  virtual bool TakeCopiedAsOriginals() = 0;
};
