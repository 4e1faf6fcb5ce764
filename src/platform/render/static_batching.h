#pragma once
// Static batching: a city block's props and buildings drawn in a handful of calls. The meshes of every
// active, enabled MeshRenderer under `root` are merged, in root space, into one mesh per layer with one
// submesh per material; hidden child objects of `root` draw them, and the merged renderers are disabled.
// The block may still move as a whole (its root); its parts must not move on their own afterwards.
namespace eng {

class GameObject;

// Returns how many renderers were merged.
int combineStaticMeshes(GameObject& root);

}  // namespace eng
