// replaced by the research lookups
