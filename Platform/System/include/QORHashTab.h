// Hash table of records of the system library: stores pointers, found by a key record.
#pragma once

#include "QORSystemAssert.h"

#include <cstddef>
#include <vector>

/// Set of records T*, hashed and compared through the two functions given at construction. The
/// table does not own the records: Remove and RemoveAll only forget them, and the destructor leaves
/// them alive; ApplyDelete is the one operation that deletes them. Records are also reachable by a
/// 1-based index (Get) in insertion order, except that Remove moves the last record into the freed
/// place. A record must not change its hash or equality while it is in the table.
template <class T>
class QORHashTab {
public:
  using HashFunction = unsigned (*)(const T*);
  /// Returns 0 when both records are equal (same key), anything else when they differ.
  using CompareFunction = int (*)(const T*, const T*);

  /// Empty table sized for about initialSize records (it grows past that as needed; 0 or a
  /// negative value gives a small default). A null hash or compare function is a programming
  /// error (abort).
  QORHashTab(int initialSize, HashFunction hash, CompareFunction compare)
      : _hash(hash), _compare(compare) {
    QORSystemAssert(hash != nullptr, "QORHashTab: null hash function");
    QORSystemAssert(compare != nullptr, "QORHashTab: null compare function");
    std::size_t buckets = kMinimumBuckets;
    while (initialSize > 0 && buckets < static_cast<std::size_t>(initialSize))
      buckets *= 2;
    _buckets.resize(buckets);
    _records.reserve(initialSize > 0 ? static_cast<std::size_t>(initialSize) : 0);
  }
  /// Copying would leave two tables that each ApplyDelete the same records.
  QORHashTab(const QORHashTab&) = delete;
  QORHashTab& operator=(const QORHashTab&) = delete;
  /// Forgets the records without deleting them.
  ~QORHashTab() = default;

  /// Number of records.
  int Size() const { return static_cast<int>(_records.size()); }

  /// The stored record equal to key (by the compare function), or null when none or key is null.
  T* KeyLocate(const T* key) const {
    if (!key)
      return nullptr;
    int index = Find(key, _hash(key));
    return index < 0 ? nullptr : _records[static_cast<std::size_t>(index)].record;
  }

  /// Adds record; returns 1 when inserted, 0 when an equal record is already in (record is not
  /// inserted and stays the caller's), -1 when record is null. The table does not take ownership.
  int Insert(T* record) {
    if (!record)
      return -1;
    unsigned hash = _hash(record);
    if (Find(record, hash) >= 0)
      return 0;
    // Keep at most one record per bucket on average so chains stay short.
    if (_records.size() + 1 > _buckets.size())
      Rehash(_buckets.size() * 2);
    _records.push_back(Entry{record, hash});
    _buckets[hash % _buckets.size()].push_back(static_cast<int>(_records.size() - 1));
    return 1;
  }

  /// Takes out the record equal to key and returns it (not deleted: the caller owns it again), or
  /// null when none or key is null.
  T* Remove(const T* key) {
    if (!key)
      return nullptr;
    int index = Find(key, _hash(key));
    if (index < 0)
      return nullptr;
    T* removed = _records[static_cast<std::size_t>(index)].record;
    EraseFromBucket(index);
    // Fill the hole with the last record so Get stays dense; its bucket then names the new index.
    int last = static_cast<int>(_records.size()) - 1;
    if (index != last) {
      EraseFromBucket(last);
      _records[static_cast<std::size_t>(index)] = _records[static_cast<std::size_t>(last)];
      BucketOf(_records[static_cast<std::size_t>(index)].hash).push_back(index);
    }
    _records.pop_back();
    return removed;
  }

  /// Record at 1-based index i (1..Size()), or null outside that range. Valid until the table
  /// changes.
  T* Get(int i) const {
    if (i < 1 || i > Size())
      return nullptr;
    return _records[static_cast<std::size_t>(i - 1)].record;
  }

  /// Calls fn(T*) on every record in Get order. fn must not insert into or remove from the table.
  template <class Function>
  void ForEach(Function fn) const {
    for (const Entry& entry : _records)
      fn(entry.record);
  }

  /// Forgets every record without deleting it.
  void RemoveAll() {
    _records.clear();
    for (std::vector<int>& bucket : _buckets)
      bucket.clear();
  }

  /// Deletes every record with delete, then empties the table.
  void ApplyDelete() {
    // Empty the table before deleting, so a record destructor that looks here finds nothing.
    std::vector<Entry> records;
    records.swap(_records);
    RemoveAll();
    for (Entry& entry : records)
      delete entry.record;
  }

private:
  struct Entry {
    T* record;
    unsigned hash;
  };

  static constexpr std::size_t kMinimumBuckets = 8;

  std::vector<int>& BucketOf(unsigned hash) { return _buckets[hash % _buckets.size()]; }

  /// Index in _records of the record equal to key, or -1.
  int Find(const T* key, unsigned hash) const {
    for (int index : _buckets[hash % _buckets.size()]) {
      const Entry& entry = _records[static_cast<std::size_t>(index)];
      if (entry.hash == hash && _compare(entry.record, key) == 0)
        return index;
    }
    return -1;
  }

  void EraseFromBucket(int index) {
    std::vector<int>& bucket = BucketOf(_records[static_cast<std::size_t>(index)].hash);
    for (std::size_t k = 0; k < bucket.size(); ++k)
      if (bucket[k] == index) {
        bucket[k] = bucket.back();
        bucket.pop_back();
        return;
      }
    QORSystemAssert(false, "QORHashTab: record missing from its bucket");
  }

  void Rehash(std::size_t bucketCount) {
    std::vector<std::vector<int>> buckets(bucketCount);
    for (std::size_t i = 0; i < _records.size(); ++i)
      buckets[_records[i].hash % bucketCount].push_back(static_cast<int>(i));
    _buckets.swap(buckets);
  }

  HashFunction _hash;
  CompareFunction _compare;
  std::vector<Entry> _records;
  std::vector<std::vector<int>> _buckets;
};
