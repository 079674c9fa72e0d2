// Placeholder so the library target exists before the first source lands.
