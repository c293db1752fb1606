#pragma once
// Texture residency across screen changes: what only a replaced screen used is released once
// the replacing screen runs on its own, and what the next screens will need is decoded ahead
// of time. Main thread only.

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

// Asks for qv_gatePurgeCachedData once the scene change now pending has been carried out, no
// transition is on screen and the frame that made the change has ended (so the outgoing
// scene and everything it held are gone). Textures, frames and atlases the new screen holds
// survive; sheets that only the old screen used are released and load again when next needed.
// Asking again while a purge is pending changes nothing.
void qv_gatePurgeWhenSceneSettles();
// Whether a purge asked for is still waiting.
bool qv_gateIsPurgePending();
// Called with the running scene each time a purge asked for above has run: where a game
// starts decoding what the screens that may follow will need. One hook; empty clears it.
void qv_gateSetSceneSettledHook(std::function<void(engine::Scene*)> hook);

// Starts decoding, on a worker thread, the textures of these sheets (GBK names, as the
// registry keeps them) and these picture or font-page files, so that the first compile or
// load finds them ready. Sheets already compiled, unknown sheets and loaded files are skipped.
// With `uploadAhead` they are uploaded a little per frame as they arrive; without, they wait
// in memory and take no texture memory until first used.
void qv_gatePrefetch(const std::vector<std::string>& sheets, const std::vector<std::string>& files,
                     bool uploadAhead);
