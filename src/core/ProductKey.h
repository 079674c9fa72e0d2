#pragma once

// Catalogue keys ("k_" + the store code) and the list tags the shops ask for. Every screen names a
// product through these, so a code is written down once.
namespace ProductKey {

inline constexpr char WAND_1[] = "k_59c8b4ce946bd";
inline constexpr char WAND_FULL_SET[] = "k_59c8b54337c35";
inline constexpr char WAND_MAX_PLUS_1[] = "k_59c8b9f9586cb";

inline constexpr char GOLD_100[] = "k_59c8dbd64f9e5";
inline constexpr char GOLD_310[] = "k_59c8dc0f90798";
inline constexpr char GOLD_620[] = "k_59c8dc38e1fb4";
inline constexpr char GOLD_1130[] = "k_59c8dc58af17b";
inline constexpr char GOLD_2400[] = "k_59c8dc857464f";
inline constexpr char GOLD_6100[] = "k_59c8dcc0819fe";

inline constexpr char OFFER_GOLD_100[] = "k_5aaa21fc3c82d";
inline constexpr char OFFER_GOLD_310[] = "k_5aaa25fa0001f";
inline constexpr char OFFER_GOLD_620[] = "k_5aaa28347161d";
inline constexpr char OFFER_GOLD_1130[] = "k_5aaa290622b3b";
inline constexpr char OFFER_GOLD_2400[] = "k_5aaa29f84a255";
inline constexpr char OFFER_GOLD_6100[] = "k_5aaa2aa7cac7f";

inline constexpr char POTION_1[] = "k_59c8dd77abd70";
inline constexpr char POTION_3[] = "k_59c8deb2f3873";
inline constexpr char ROW_BROOM_1[] = "k_59c8dee7a7789";
inline constexpr char ROW_BROOM_3[] = "k_59c8df2951452";
inline constexpr char COLUMN_BROOM_1[] = "k_59c8e0a153009";
inline constexpr char COLUMN_BROOM_3[] = "k_59c8e0d11a668";
inline constexpr char STONE_1[] = "k_59c8e0f2e34be";
inline constexpr char STONE_3[] = "k_59c8e1139307a";
inline constexpr char RANDOM_VIEW_1[] = "k_59c8e136e8c91";
inline constexpr char RANDOM_VIEW_3[] = "k_59c8e1587171d";

inline constexpr char PIECE_10[] = "k_59c8bc01e4b0c";
inline constexpr char PIECE_50[] = "k_59c8bd498a90a";
inline constexpr char PIECE_100[] = "k_59c8bfc021751";
inline constexpr char PIECE_200[] = "k_59c8c12fa05d9";

inline constexpr char ONE_MORE_CHANCE[] = "k_59c8e175c364c";

// What a key is made of: this prefix and the store code.
inline constexpr char PREFIX[] = "k_";

// List tags: the gold shop shows every gold pack; the top panel and the other lists show three
// chosen from what the player bought before.
inline constexpr char TYPE_SHOP[] = "type_shop";
inline constexpr char TYPE_TOPPANEL[] = "type_toppanel";
inline constexpr char TYPE_NOTCOIN[] = "type_notcoin";

}  // namespace ProductKey
