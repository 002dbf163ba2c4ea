// Work spread over the machine's cores: the project reader, the large-page
// export and its PNG writer cut their work into numbered pieces that any
// thread may take.
#pragma once

#include <cstddef>
#include <functional>

namespace korvanta {

// Threads the work is spread over: the machine's cores, at most four.
std::size_t FnNucleos();

// Runs `tarefa(i, t)` for every i below `n`, taking the i in order, on
// FnNucleos() threads at most, the calling one among them; t tells the
// thread (0 …) that runs it. A thread the system refuses leaves its share to
// the others.
void FnEmParalelo(std::size_t n, const std::function<void(std::size_t, std::size_t)>& tarefa);

}  // namespace korvanta
