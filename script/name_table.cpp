/*
 * Builds one flat list of named pointers into a game's live fields and looks names up in it. The
 * constructor gives each component's field visit a collector with its own prefix; the collector
 * turns every value, control or array it is offered into entries at the end of one shared list,
 * and the two music sources come last. The map from name to position is built once the list is
 * complete, and Find goes through it. Entries point into the game and hold no copies of its
 * values, so a table must not be used after its game is gone.
 */
#include "script/name_table.h"

#include <array>
#include <string>

namespace ft::script {

namespace {

// The visitor handed to the components' VisitFields. Names may point into a
// buffer the component reuses, so every name is copied at once.
class FieldCollector {
 public:
  FieldCollector(std::string prefix, std::vector<NamedField>& out) : prefix_(std::move(prefix)), out_(out) {}

  void operator()(std::string_view name, int& field) { Add(name, &field); }
  void operator()(std::string_view name, float& field) { Add(name, &field); }
  void operator()(std::string_view name, bool& field) { Add(name, &field); }
  void operator()(std::string_view name, Color& field) { Add(name, &field); }
  void operator()(std::string_view name, GameState& field) { Add(name, &field); }
  void operator()(std::string_view name, std::string_view& field) {
    // The const pointer selects the alternative that a script can read but not set.
    Add(name, static_cast<const std::string_view*>(&field));
  }

  void operator()(std::string_view name, Label* label) {
    const std::string base(name);
    // A pointer and Disconnected share no type, so one arm is made a FieldRef to let the
    // conditional compile. A null control still yields its full set of names.
    Add(base + ".text", label ? FieldRef(&label->text) : Disconnected{});
    Add(base + ".color", label ? FieldRef(&label->color) : Disconnected{});
    Add(base + ".visible", label ? FieldRef(&label->visible) : Disconnected{});
  }
  void operator()(std::string_view name, Image* image) {
    const std::string base(name);
    Add(base + ".color", image ? FieldRef(&image->color) : Disconnected{});
    Add(base + ".visible", image ? FieldRef(&image->visible) : Disconnected{});
    Add(base + ".x", image ? FieldRef(&image->position.x) : Disconnected{});
    Add(base + ".y", image ? FieldRef(&image->position.y) : Disconnected{});
  }
  // A button's lamp is its image's colour.
  void operator()(std::string_view name, Button* button) {
    const std::string base(name);
    Add(base + ".color", button ? FieldRef(&button->image.color) : Disconnected{});
    Add(base + ".visible", button ? FieldRef(&button->image.visible) : Disconnected{});
  }
  void operator()(std::string_view name, Panel* panel) {
    Add(std::string(name) + ".visible", panel ? FieldRef(&panel->visible) : Disconnected{});
  }

  template <typename X, std::size_t N>
  void operator()(std::string_view name, std::array<X, N>& items) {
    const std::string base(name);
    // Each element goes back through the overload for its own type: two labels under the name x
    // give x[0].text, x[0].color, x[0].visible, then x[1].text and so on.
    for (std::size_t i = 0; i < N; ++i) (*this)(base + '[' + std::to_string(i) + ']', items[i]);
  }

 private:
  void Add(std::string_view name, FieldRef ref) {
    out_.push_back(NamedField{prefix_ + std::string(name), ref});
  }

  std::string prefix_;
  std::vector<NamedField>& out_;
};

FieldRef MusicRef(MusicSource* music) { return music != nullptr ? FieldRef(music) : Unavailable{}; }

}  // namespace

NameTable::NameTable(Game& game, MusicSource* featureMusic, MusicSource* nudgeMusic) {
  // This saves regrowth but is no limit, since the index holds positions and not addresses.
  fields_.reserve(1024);
  FieldCollector shared("", fields_);
  VisitSharedValues(game.shared, shared);
  FieldCollector gameFields("game.", fields_);
  game.game.VisitFields(gameFields);
  FieldCollector reelFields("reel.", fields_);
  game.reel.VisitFields(reelFields);
  FieldCollector boardFields("board.", fields_);
  game.board.VisitFields(boardFields);
  FieldCollector tallyFields("tally.", fields_);
  game.tally.VisitFields(tallyFields);
  fields_.push_back(NamedField{"music.FeatureMusic", MusicRef(featureMusic)});
  fields_.push_back(NamedField{"music.NudgeMusic", MusicRef(nudgeMusic)});

  // emplace keeps the first entry of a repeated name, so a later one would show in fields() but
  // not through Find.
  for (std::size_t i = 0; i < fields_.size(); ++i) index_.emplace(fields_[i].name, i);
}

const NamedField* NameTable::Find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : &fields_[it->second];
}

}  // namespace ft::script
