/*
 * Words the refusal that both lock backends throw, naming the holder's process id only when it is
 * known.
 */
#include "publisher/TreeLock.h"

std::string LockedMessage(const std::string& tree, unsigned long holder)
{
    const std::string who = holder != 0 ? "another kvlpublish (pid " + std::to_string(holder) + ")" : "another kvlpublish";
    return "Cannot publish: " + who + " is writing this tree, \"" + tree +
           "\". Run again when it has finished; the tree is left to it.";
}
