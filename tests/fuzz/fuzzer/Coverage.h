#pragma once

/** Which edges between basic blocks the calling thread has taken, and roughly how often, in the libraries that are
    compiled with -fsanitize-coverage=trace-pc. Edges are told apart by a hash, so their number is a little low.
*/
namespace fuzz::coverage
{
void beginRun();

/** Whether the run did something that none before it had. */
bool endRun();

int getNumEdges();
} // namespace fuzz::coverage
