#pragma once
// A disk that can be made full on demand: while one lives it is SQLite's default file system
// layer, passing everything to the real one except writes while full(), which fail as a disk
// without space does.
class FullDisk {
 public:
  FullDisk();
  ~FullDisk();
  FullDisk(const FullDisk&) = delete;
  FullDisk& operator=(const FullDisk&) = delete;

  void set_full(bool full);
  bool full() const;
};
