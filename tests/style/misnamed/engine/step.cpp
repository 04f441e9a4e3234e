// Fixture of the naming check: one variable of each allowed form, and one
// that the check must name.
namespace {

constexpr int kRounds = 3;
const char* const kStepNames[] = {"first", "second"};
int g_roundsDone = 0;
int roundsLeft = kRounds;

}  // namespace

int StepsTaken = 0;

int NextRound() { return ++g_roundsDone < roundsLeft ? g_roundsDone : -1; }
