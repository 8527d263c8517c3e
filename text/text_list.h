// TextList: an ordered sequence of texts numbered from 1. A member is its own text, or one
// in storage shared with others: a list filled from the texts of a walk's reply holds that
// reply's storage once instead of a copy of each text, or a reference to each.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <utility>
#include <vector>

#include "text/shared_text.h"
#include "text/text.h"

namespace vesperin {

class TextList {
  struct Member {
    Member(const Text* shared, std::unique_ptr<Text> ownText)
        : text(ownText != nullptr ? ownText.get() : shared), own(std::move(ownText)) {}
    Member(const Member& other) : Member(other.text, other.own ? std::make_unique<Text>(*other.own) : nullptr) {}
    Member(Member&&) noexcept = default;
    Member& operator=(Member other) noexcept {
      text = other.text;
      own = std::move(other.own);
      return *this;
    }
    const Text& get() const { return *text; }

    const Text* text;           // the own text, or one in storage a holder keeps
    std::unique_ptr<Text> own;  // null for a shared one
  };

 public:
  // Reads the members in order, each as a const Text&.
  class const_iterator {
   public:
    using iterator_category = std::random_access_iterator_tag;
    using value_type = Text;
    using difference_type = std::ptrdiff_t;
    using pointer = const Text*;
    using reference = const Text&;

    const_iterator() = default;
    reference operator*() const { return at_->get(); }
    pointer operator->() const { return &at_->get(); }
    reference operator[](difference_type n) const { return at_[n].get(); }
    const_iterator& operator++() { return ++at_, *this; }
    const_iterator operator++(int) { return const_iterator(at_++); }
    const_iterator& operator--() { return --at_, *this; }
    const_iterator operator--(int) { return const_iterator(at_--); }
    const_iterator& operator+=(difference_type n) { return at_ += n, *this; }
    const_iterator& operator-=(difference_type n) { return at_ -= n, *this; }
    friend const_iterator operator+(const_iterator i, difference_type n) { return i += n; }
    friend const_iterator operator+(difference_type n, const_iterator i) { return i += n; }
    friend const_iterator operator-(const_iterator i, difference_type n) { return i -= n; }
    friend difference_type operator-(const_iterator a, const_iterator b) { return a.at_ - b.at_; }
    friend auto operator<=>(const_iterator a, const_iterator b) = default;

   private:
    friend class TextList;
    explicit const_iterator(const Member* at) : at_(at) {}
    const Member* at_ = nullptr;
  };

  TextList() = default;

  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  // 1 <= i <= Count(); callers check the bound.
  const Text& Item(int32_t i) const { return items_[static_cast<std::size_t>(i - 1)].get(); }
  void Append(TextView text) { AppendOwn(std::make_unique<Text>(text)); }
  void Append(Text&& text) { AppendOwn(std::make_unique<Text>(std::move(text))); }
  void Append(const char* text) { Append(TextView(text)); }
  // Shares the text's storage; texts appended in a row from one storage hold it once. The
  // storage is held while the list lasts, also after its texts were removed.
  void Append(const SharedText& text) {
    Hold(text.storage());
    items_.emplace_back(&text.get(), nullptr);
  }
  // Removes member i and moves the later ones up; does nothing unless 1 <= i <= Count(). An
  // own text goes with it.
  void RemoveAt(int32_t i) {
    if (i >= 1 && i <= Count()) items_.erase(items_.begin() + (i - 1));
  }

  const_iterator begin() const { return const_iterator(items_.data()); }
  const_iterator end() const { return const_iterator(items_.data() + items_.size()); }
  bool operator==(const TextList& other) const { return std::equal(begin(), end(), other.begin(), other.end()); }

 private:
  void AppendOwn(std::unique_ptr<Text> text) { items_.emplace_back(nullptr, std::move(text)); }
  void Hold(const std::shared_ptr<const Text>& storage) {
    const bool sameAsLast = !holders_.empty() && !holders_.back().owner_before(storage) &&
                            !storage.owner_before(holders_.back());
    if (!sameAsLast) holders_.push_back(storage);
  }

  std::vector<Member> items_;
  std::vector<std::shared_ptr<const Text>> holders_;
};

}  // namespace vesperin
