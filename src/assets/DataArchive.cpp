/*
 * Changes to the resource folder before mounting, because the archive's name is a relative path.
 */
#include "assets/DataArchive.h"

#include <allegro5/allegro.h>
#include <allegro5/allegro_physfs.h>
#include <physfs.h>

#include "assets/AssetCatalogue.h"

namespace kelvo {

void mountDataArchive() {
    ALLEGRO_PATH* path = al_get_standard_path(ALLEGRO_RESOURCES_PATH);
    al_append_path_component(path, "./");
    al_change_directory(al_path_cstr(path, '/'));
    al_destroy_path(path);
    PHYSFS_init(nullptr);
    PHYSFS_mount(assetPath("dataFile"), "/", 1);
    // Allegro keeps the file interface per thread, so this sets the calling thread's.
    al_set_physfs_file_interface();
}

}  // namespace kelvo
