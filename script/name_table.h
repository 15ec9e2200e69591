#pragma once
// Every field a script may name, gathered once per run from the components'
// own field lists: the shared values bare, then game., reel., board. and
// music. names, in the order the components list them.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/game.h"
#include "platform/controls.h"
#include "platform/platform.h"
#include "shell/game_state.h"

namespace ft::script {

// A control field that start-up left empty: its names exist, so that a script
// learns what is wrong instead of reading an unknown name.
struct Disconnected {};
// A name that the game running the script cannot serve (music a host does not
// hand over): it is known, so that the error says so.
struct Unavailable {};

using FieldRef = std::variant<int*, float*, bool*, Color*, Text*, const std::string_view*, GameState*,
                              MusicSource*, Disconnected, Unavailable>;

struct NamedField {
  std::string name;
  FieldRef ref;
};

class NameTable {
 public:
  // A music source left null keeps its name as Unavailable.
  NameTable(Game& game, MusicSource* featureMusic, MusicSource* nudgeMusic);

  const NamedField* Find(std::string_view name) const;
  const std::vector<NamedField>& fields() const { return fields_; }

 private:
  std::vector<NamedField> fields_;
  std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace ft::script
