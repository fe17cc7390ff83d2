/*
 * Builds a new list of patterns on each call, so callers can change theirs freely.
 */
#include "core/variants.h"

// In each pattern the second alternative is the reverse complement of the first.
std::vector<std::string> Variants::variantsCopy() {
    return {
        "agggtaaa|tttaccct",         "[cgt]gggtaaa|tttaccc[acg]", "a[act]ggtaaa|tttacc[agt]t",
        "ag[act]gtaaa|tttac[agt]ct", "agg[act]taaa|ttta[agt]cct", "aggg[acg]aaa|ttt[cgt]ccct",
        "agggt[cgt]aa|tt[acg]accct", "agggta[cgt]a|t[acg]taccct", "agggtaa[cgt]|[acg]ttaccct",
    };
}
