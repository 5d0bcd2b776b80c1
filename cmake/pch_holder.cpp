// Compiled only so that the precompiled headers the libraries share have a target to belong to.
