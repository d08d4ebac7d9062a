#pragma once
// Adding to the coin total without passing the int limit: a damaged store can hold a total near
// the limit, and a payout must not wrap it round to a negative sum.
namespace coin_sum {

// total + amount, clamped to the int range; a clamped sum writes one error line.
int Add(int total, int amount);

}  // namespace coin_sum
