// replaced by the tables
