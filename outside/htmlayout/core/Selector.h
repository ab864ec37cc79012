// CSS selectors over page nodes: type, universal, #id, .class, attribute tests ([a], [a=v],
// ~= |= ^= $= *=), structural and state pseudo-classes, and the four combinators, in
// comma-separated groups.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "outside/htmlayout/core/Node.h"

namespace hl {

class Selector {
public:
    // Null when the text is not a selector this engine understands.
    static std::unique_ptr<Selector> Parse(std::string_view text);
    ~Selector();

    bool Matches(const Node* n) const;
    // Highest specificity among the group's selectors that match (-1 when none does).
    int MatchSpecificity(const Node* n) const;

    struct Compound;
    struct Complex;

private:
    Selector();
    std::vector<std::unique_ptr<Complex>> group_;
};

// Every element below `root` (not `root` itself) that matches, in document order.
std::vector<Node*> SelectAll(Node* root, const Selector& sel);

// Elements of the subtree below `root` in document order (iterative walk).
template <typename F>
void ForEachElementBelow(Node* root, F&& f)
{
    std::vector<Node*> stack(root->children().rbegin(), root->children().rend());
    while (!stack.empty()) {
        Node* n = stack.back();
        stack.pop_back();
        if (!n->IsElement())
            continue;
        if (f(n))
            return;  // true stops the walk
        stack.insert(stack.end(), n->children().rbegin(), n->children().rend());
    }
}

}  // namespace hl
